/*
 * Turns pointer positions into the banana's x, draws and erases its picture, and switches its
 * width and steering. Pointer coordinates run at twice the screen's, so the conversions halve and
 * double. BananaPrevX is the base of the speed limit, so a function that moves the banana outright
 * sets it too and makes the pointer agree, or the next reading would pull the banana back.
 */
#include "game/play/banana.h"

#include "game/play/gadgets.h"
#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "input/mouse.h"
#include "pc/demo.h"

int16_t BananaX;
int16_t BananaPrevX;
uint8_t BananaBend = 5;
bool BananaStretched;
bool BananaLaserLook;
bool ControlsMirrored;
uint8_t BananaBounce;

// Picture looks, as stored after the berries.
enum { LookNormal = 0, LookStretched = 1, LookLaser = 2 };

void PlaceBanana() {
  MouseMoveTo(400, 80);
  MouseXRange(120, 557);
  MouseRead();
  BananaX = MouseX / 2;
  BananaPrevX = BananaX;
}

void BananaFromMouse(uint8_t player) {
  if (!ControlsMirrored)
    BananaX = MouseX / 2;
  else
    BananaX = ((BananaStretched ? 593 : 678) - MouseX) / 2;
  if (BananaStretched && MouseX > 472) {
    // At 235 the 84-pixel banana ends at x 318, just inside the border line at 319.
    if (BananaX > 235) BananaX = 235;
    if (!ControlsMirrored) MouseMoveTo(472, 80);
  }
  if (MouseButtons.Left) UseGadget(player);
  // However fast the mouse moves, the banana goes at most 8 pixels a frame.
  if (BananaX > BananaPrevX + 8)
    BananaX = BananaPrevX + 8;
  else if (BananaX < BananaPrevX - 8)
    BananaX = BananaPrevX - 8;
}

const Image* BananaPictureInForce(int look, int bend) {
  return RulesVersion >= 2 ? CatchingBananaTable[5 * look + bend - 1] : BananaPicture(look, bend);
}

void EraseBanana(int16_t x, bool stretched) { FillBox(x, 180, stretched ? 84 : 41, 19, 0); }

void DrawBanana(int16_t x, uint8_t bend, bool laserLook, bool stretched) {
  // The bounce adds to the bend and wears off by one per drawing: bend 3 with bounce 4 makes 7 and
  // is shown as 5.
  uint8_t e = uint8_t(bend + BananaBounce);
  if (e != 0) {
    int look = stretched ? LookStretched : laserLook ? LookLaser : LookNormal;
    PutImage(x, 180, BananaPictureInForce(look, e < 5 ? e : 5));
  }
  if (BananaBounce >= 1) BananaBounce--;
}

void StretchBanana() {
  EraseBanana(BananaX, BananaStretched);
  MouseXRange(120, 557);
  if (!BananaStretched) {
    BananaX -= 16;
    if (BananaX < 60) BananaX = 60;
    if (BananaX > 235) BananaX = 235;
    BananaPrevX = BananaX;
    // A banana at x 100 lands on 84. Mirrored, the pointer goes to 593 - 168 = 425, which
    // BananaFromMouse turns back into (593 - 425) / 2 = 84.
    MouseMoveTo(uint16_t(ControlsMirrored ? 593 - 2 * BananaX : 2 * BananaX), 80);
  }
  BananaStretched = true;
  MouseXRange(120, 472);
}

void UnstretchBanana() {
  EraseBanana(BananaX, BananaStretched);
  MouseXRange(120, 557);
  if (BananaStretched) {
    BananaX += 16;
    BananaPrevX = BananaX;
    MouseMoveTo(uint16_t(ControlsMirrored ? 678 - 2 * BananaX : 2 * BananaX), 80);
  }
  BananaStretched = false;
}

void MirrorControls() {
  if (ControlsMirrored) return;
  ControlsMirrored = true;
  EraseBanana(BananaX, BananaStretched);
  // The pointer jumps to its mirror image, so the banana stays put when the steering flips.
  MouseMoveTo(uint16_t(BananaStretched ? 593 - 2 * BananaX : 678 - 2 * BananaX), 80);
  BananaPrevX = BananaX;
}
