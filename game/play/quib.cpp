#include "game/play/quib.h"

#include <cmath>

#include "game/data/settings.h"
#include "game/data/trig.h"
#include "game/play/banana.h"
#include "game/play/berries.h"
#include "game/play/falling.h"
#include "game/sound/sound.h"
#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "input/mouse.h"
#include "levels/random.h"
#include "pc/demo.h"
#include "pc/vga.h"

double QuibX, QuibY;
double QuibVX, QuibVY;
double QuibPrevX, QuibPrevY;
bool QuibOnBanana = true;
bool LaunchLatch = true;
uint8_t QuibSpeedSq = 4;
uint8_t FramesSinceRebound;
uint8_t RapidRebounds;
int16_t FramesSinceBananaHit;
int16_t BananaHitsSinceBerry;
bool LifeLost;

static constexpr ShapeTable MakeBananaShape() {
  ShapeTable table{};
  for (int i = -20; i <= 52; ++i) {
    int j = i - 16;
    int m = j < 0 ? -j : j;
    int n = m == 0 ? 1 : m == 1 ? 1 : m <= 26 ? 2 * (m - 1) : 50 + 3 * (m - 26);
    table.Values[i + 20] = int8_t(j < 0 ? -n : n);
  }
  return table;
}
const ShapeTable BananaShape = MakeBananaShape();

void RestQuibOnBanana() {
  QuibX = BananaX + (BananaStretched ? 32 : 16);
  QuibY = 170;
  if (MouseButtons.Left && !LaunchLatch) {
    QuibOnBanana = false;
    LaunchQuib(true);
  }
}

void LaunchQuib(bool sound) {
  uint16_t r = Random(300);
  QuibVX = r / 100.0 - 1.0;
  QuibVY = -std::sqrt(std::fabs(QuibSpeedSq - QuibVX * QuibVX));
  FramesSinceRebound = 0;
  RapidRebounds = 0;
  if (sound) PlaySound(EffectShot);
}

void MoveQuib() {
  if (FramesSinceRebound < 42) FramesSinceRebound++;
  QuibX += QuibVX;
  QuibY += QuibVY;
  QuibCollision();
}

// The collision samples reach up to 9 pixels right of and below the quib,
// which near the bottom and the right wall lies off the screen: nothing
// solid is there.
static bool Solid(int x, int y) {
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return false;
  return GetPixel(int16_t(x), int16_t(y)) > 15;
}

// Turns the quib back from each blocked side it moves toward, in the order
// left, right, top, bottom.
static void SideRebounds(bool left, bool right, bool top, bool bottom) {
  if (left && QuibVX < 0) {
    CountRebound();
    QuibVX = -QuibVX;
  }
  if (right && QuibVX > 0) {
    CountRebound();
    QuibVX = -QuibVX;
  }
  if (top && QuibVY < 0) {
    CountRebound();
    QuibVY = -QuibVY;
  }
  if (bottom && QuibVY > 0) {
    CountRebound();
    QuibVY = -QuibVY;
  }
}

void QuibCollision() {
  int16_t ix = int16_t(Trunc(QuibX));
  // The low 8 bits of the row, except above the screen: a quib flung past
  // the top (the radio-quib can pull it up by several pixels a frame) would
  // otherwise read as row 255 and be lost as if it had fallen.
  const int row = Trunc(QuibY);
  uint8_t iy = uint8_t(row < 0 ? 0 : row);

  if (ix < 63 || QuibX > 307.0) {
    PlaySound(EffectBoing);
    QuibVX = -QuibVX;
  }
  // The top band always sends the quib down: turning a quib that already
  // moves down would hold a slow one in the band, up and down, frame by frame.
  if (iy < 4) {
    PlaySound(EffectBoing);
    QuibVY = std::fabs(QuibVY);
  }
  if (ix < 63 && QuibVX < 0) {
    QuibVX = std::fabs(QuibVX);
    ix = 64;
  }
  if (ix > 307 && QuibVX > 0) {
    QuibVX = -std::fabs(QuibVX);
    ix = 306;
  }

  int top = 0, bottom = 0, left = 0, right = 0;
  for (int k = 0; k <= 9; ++k) {
    top += Solid(ix + k, iy);
    bottom += Solid(ix + k, iy + 9);
    left += Solid(ix, iy + k);
    right += Solid(ix + 9, iy + k);
  }
  bool topBlocked = top >= 2, bottomBlocked = bottom >= 2;
  bool leftBlocked = left >= 2, rightBlocked = right >= 2;

  QuibVsFalling(ix, iy, leftBlocked, rightBlocked, bottomBlocked, topBlocked, QuibVX, QuibVY);

  bool bananaStruck = iy > 170 && bottomBlocked && !topBlocked;
  if (bananaStruck && QuibY > 170 + 2 * BananaBend) QuibY = 170 + 2 * BananaBend;
  FramesSinceBananaHit++;
  if (FramesSinceBananaHit >= 400 && QuibVY < 0) {
    FramesSinceBananaHit = 0;
    LaunchQuib(false);
  }
  if (bananaStruck) FramesSinceBananaHit = 0;
  if (iy >= 193) LifeLost = true;
  if (bananaStruck) {
    BananaHitsSinceBerry++;
    BananaRebound();
  }
  if (leftBlocked || rightBlocked || topBlocked || bottomBlocked) {
    HitBerriesAtQuib(ix, iy);
    // A quib sunk a row or more into the peel finds its side columns solid
    // too, and under rules 1 they turned back the way the banana had just
    // sent it: in the frame of a strike the banana's rebound is the one.
    if (!bananaStruck || RulesVersion < 2) SideRebounds(leftBlocked, rightBlocked, topBlocked, bottomBlocked);
  }
}

// The angle index: bend x 0.8 x n (half when stretched) rounded toward
// zero, as the real arithmetic it stands for gave it, including the slopes
// whose exact products came out a hair below the whole number.
static int AngleIndex(int bend, int k, int n) {
  int product = bend * k * n;
  int a = product / 5;
  int m = n < 0 ? -n : n;
  if (product % 5 == 0 && (m == 53 || m == 62 || m == 65 || m == 74)) a += a > 0 ? -1 : a < 0 ? 1 : 0;
  return a;
}

void BananaRebound() {
  BananaBounce = 2;
  PlaySound(EffectBanh, BananaBend, BananaStretched);
  int d = BananaStretched ? 2 : 1;
  int k = BananaStretched ? 2 : 4;
  int i = Trunc(QuibX + 2.5 - BananaX) / d;
  // Something else solid under the quib can put it beyond the banana's ends.
  if (i < -20) i = -20;
  if (i > 52) i = 52;
  int a = AngleIndex(BananaBend, k, BananaShape[i]);
  double c = CosTable[a], s = SinTable[a];
  double vx = QuibVX, vy = QuibVY;
  double nvx = vx * c - vy * s;
  double nvy = -(vy * c + vx * s);
  double S = QuibSpeedSq;
  double limit = 1.25 * GameSpeed;
  if (std::fabs(nvx) > limit) {
    nvx = nvx < 0 ? -limit : limit;
    nvy = -std::sqrt(std::fabs(S - nvx * nvx));
  }
  if (nvx * nvx + nvy * nvy != S) nvy = -std::sqrt(std::fabs(S - nvx * nvx));
  if (nvy > 0) nvy = -nvy;
  QuibVX = nvx;
  QuibVY = nvy;
}

void CountRebound() {
  if (FramesSinceRebound < 40)
    RapidRebounds++;
  else
    RapidRebounds = 0;
  FramesSinceRebound = 0;
}

static void LimitQuibX(double& x) {
  if (x < 62) x = 62;
  if (x > 311) x = 311;
}

void EraseQuib(double& x, double& y) {
  LimitQuibX(x);
  // A lost quib lies partly below the screen; only its visible rows exist.
  int top = Trunc(y), bottom = top + 9;
  if (top < 0) top = 0;
  if (bottom > ScreenHeight) bottom = ScreenHeight;
  if (bottom > top) FillBox(int16_t(Trunc(x)), int16_t(top), 9, int16_t(bottom - top), 0);
}

void DrawQuib(double& x, double& y) {
  LimitQuibX(x);
  PutImage(int16_t(Trunc(x)), int16_t(Trunc(y)), QuibPicture);
}

void CheckStuckQuib() {
  if (RapidRebounds <= 30) return;
  PlaySound(EffectCaught);
  EraseQuib(QuibX, QuibY);
  RapidRebounds = 0;
  RedrawCellsAround(QuibX, QuibY);
  QuibOnBanana = true;
  LaunchLatch = true;
}
