#include "tests/soak/pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/data/trig.h"
#include "game/play/banana.h"
#include "game/play/falling.h"
#include "game/play/gadgets.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "gfx/fonts.h"
#include "host/headless/headless.h"
#include "input/keyboard.h"
#include "pc/mousedrv.h"
#include "pc/vga.h"
#include "tests/soak/invariants.h"

enum Kind : uint8_t { Laser = 2, Bomb = 4, Fizz = 6, RadioBanana = 7, RadioQuib = 8 };

PilotStyle HumanPilot(uint32_t seed) {
  PilotStyle style;
  style.Seed = seed;
  // Tuned so that level 1 nearly always keeps its lives and the last
  // levels often do not; the reaction is short because the pilot also
  // foresees rebounds from the berries, as a player does by eye.
  style.ReactionFrames = 4;
  style.AimError = 24;
  style.HandSpeed = 6;
  style.SeesBerries = true;
  return style;
}

Autopilot::Autopilot(const PilotStyle& style) : Style(style), State(style.Seed * 0x9E3779B97F4A7C15ull + 1) {}

// splitmix64: small, seeded, the same sequence everywhere.
uint32_t Autopilot::Next(uint32_t n) {
  uint64_t z = (State += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return n == 0 ? 0 : uint32_t(z % n);
}

void Autopilot::Frame(bool playFrame) {
  const int player = CurrentPlayer();
  if (playFrame && player != 0) ++Done.PlayFrames;
  if (playFrame && player != 0 && !LifeLost && !LevelComplete) {
    if (player != LevelPlayer || LevelNumber < 0) NewLevel(player);
    PlayFrame(player);
    return;
  }
  // The level is over (the next play frame belongs to a new level, or a
  // new turn of this one), or play is not running: let go of everything
  // held, so that no key ends a pause early.
  if (playFrame && LevelNumber >= 0) {
    Done.LivesLost += LifeLost;
    Done.Completed += LevelComplete;
    LevelNumber = -1;
  }
  if (LeftDown) HeadlessButton(0, LeftDown = false);
  if (RightDown) HeadlessButton(1, RightDown = false);
  LeftHeld = RightFrames = 0;
  if (ArrowHeld) Key(ArrowHeld, false);
  if (FunctionHeld) Key(FunctionHeld, false);
  bool allOut = true;
  for (int p = 1; p <= PlayerCount; ++p) allOut = allOut && PlayerLives[p] == 255;
  if (allOut) TypeName();
}

void Autopilot::NewLevel(int player) {
  LevelPlayer = player;
  LevelNumber = PlayerLevel[player];
  if (LastLevelOf[player] >= 80 && LevelNumber < 80) Done.WentPast80 = true;
  LastLevelOf[player] = LevelNumber;
  Done.HighestLevel = std::max(Done.HighestLevel, LevelNumber);
  ++Done.Levels;
  LevelFrames = 0;
  Seen.clear();
  NukeThisLevel = CheatMode && FramesOf[player] <= Style.GiveUpAfter && Chance(Style.NukePercent);
  RestFrames = 5 + int(Next(40));
  RestTarget = 60 + int(Next(219));
  WantedSlot = 0;
}

void Autopilot::PlayFrame(int player) {
  ++LevelFrames;
  ++FramesOf[player];
  if (Done.PlayFrames > Style.QuitAfter) {
    if (!Done.Quit) HeadlessKeyDown(ScanEscape, 27);
    Done.Quit = true;
    return;
  }
  const bool givenUp = FramesOf[player] > Style.GiveUpAfter;
  int target;
  int framesToLand = 0;
  if (QuibOnBanana) {
    Descending = false;
    target = RestTarget;
    if (RestFrames > 0) {
      --RestFrames;
    } else if (LeftHeld == 0 && !LeftDown) {
      LeftHeld = 2 + int(Next(3));
      RestFrames = 5 + int(Next(60));
      RestTarget = 60 + int(Next(219));
      AimOffset = 8 + int(Next(21));
      ++Done.Launches;
    }
  } else {
    if (QuibVY > 0 && !Descending) ChooseAim();
    Descending = QuibVY > 0;
    const int land = LandingTarget(framesToLand);
    // Giving up: keep the banana well away from where the quib comes down.
    if (givenUp)
      target = land > 170 ? 60 : 279;
    else
      target = FetchTarget(land, framesToLand);
  }
  Steer(target);
  if (!givenUp) Buttons(player);
  if (LeftHeld > 0) --LeftHeld;
  const bool left = LeftHeld > 0;
  if (left != LeftDown) HeadlessButton(0, LeftDown = left);
  if (RightFrames > 0)
    --RightFrames;
  else if (Next(1000) < 3)
    RightFrames = 20 + int(Next(300));
  if ((RightFrames > 0) != RightDown) HeadlessButton(1, RightDown = RightFrames > 0);
  Keys(player);
}

// The grid cell under the quib's middle at (x, y), or false off the grid.
static bool CellAt(double x, double y, int& column, int& row) {
  const int cx = Trunc(x + 3.5) - 66, cy = Trunc(y + 3.5) - 1;
  column = cx / 14;
  row = cy / 14;
  return cx >= 0 && cy >= 0 && column < GridColumns && row < GridRows;
}

// Where the quib will come down to the banana's height, and how. The
// berries are left out of the forecast, but for a pilot that sees them:
// it expects the quib to turn back from the first berries in its way, as
// a player judges a rebound by eye (the berries it has struck are gone).
Autopilot::Landing Autopilot::ForecastLanding() const {
  Landing l{QuibX, QuibVX, QuibVY, 0};
  double y = QuibY;
  int column = -1, row = -1, struck = 0;
  bool gone[GridColumns][GridRows] = {};
  CellAt(l.X, y, column, row);
  while (l.Frames < 600 && !(y >= 171 && l.VY > 0)) {
    ++l.Frames;
    l.X += l.VX;
    y += l.VY;
    if (Trunc(l.X) < 63 && l.VX < 0) l.VX = -l.VX;
    if (l.X > 307 && l.VX > 0) l.VX = -l.VX;
    if (Trunc(y) < 4 && l.VY < 0) l.VY = -l.VY;
    int c, r;
    if (!Style.SeesBerries || !CellAt(l.X, y, c, r) || (c == column && r == row)) continue;
    const BerryCell& cell = LevelGrid[c][r];
    if (cell.Kind != 0 && !gone[c][r] && struck < 4) {
      if (r != row)
        l.VY = -l.VY;
      else
        l.VX = -l.VX;
      gone[c][r] = cell.Status != StatusPerm;
      ++struck;
      continue;  // back the way it came: still in the cell it left
    }
    column = c;
    row = r;
  }
  l.X = std::clamp(l.X, 62.0, 311.0);
  return l;
}

// Frames until a quib leaving the banana this way reaches a berry that
// gives way; -1 when it meets none, or a PERM berry first.
static int FramesToBerry(double x, double y, double vx, double vy) {
  for (int n = 1; n < 250 && y < 175; ++n) {
    x += vx;
    y += vy;
    if (Trunc(x) < 63 && vx < 0) vx = -vx;
    if (x > 307 && vx > 0) vx = -vx;
    if (Trunc(y) < 4 && vy < 0) vy = -vy;
    int column, row;
    if (!CellAt(x, y, column, row)) continue;
    const BerryCell& cell = LevelGrid[column][row];
    if (cell.Kind != 0) return cell.Status != StatusPerm ? n : -1;
  }
  return -1;
}

// As a player learns the banana: the place along it that sends the quib
// soonest into a berry that gives way, and now and then a place at random.
void Autopilot::ChooseAim() {
  // Two draws make small errors likelier than large ones.
  const int e = Style.AimError;
  Misjudged = e > 0 ? int(Next(uint32_t(e + 1))) + int(Next(uint32_t(e + 1))) - e : 0;
  AimOffset = 8 + int(Next(21));
  if (Chance(20)) return;
  const Landing l = ForecastLanding();
  const int k = BananaStretched ? 2 : 4;
  const double S = QuibSpeedSq, limit = 1.25 * GameSpeed;
  int best = 1 << 30;
  for (int offset = 8; offset <= 28; offset += 2) {
    const int a = BananaBend * k * BananaShape[offset] / 5;
    const double c = CosTable[a], s = SinTable[a];
    double vx = l.VX * c - l.VY * s;
    vx = std::clamp(vx, -limit, limit);
    const double vy = -std::sqrt(std::fabs(S - vx * vx));
    const int frames = FramesToBerry(l.X, 171, vx, vy);
    if (frames > 0 && frames < best) {
      best = frames;
      AimOffset = offset;
    }
  }
}

int Autopilot::LandingTarget(int& framesToLand) {
  const Landing l = ForecastLanding();
  framesToLand = l.Frames;
  const int error = Misjudged * (30 + std::min(framesToLand, 30)) / 60;
  return Trunc(l.X + 2.5) - AimOffset * (BananaStretched ? 2 : 1) + error;
}

// A falling object that can be caught and still leave time to get back
// under the quib; the soonest one, gadgets before berries.
int Autopilot::FetchTarget(int land, int framesToLand) {
  int best = land, bestDue = 1 << 30;
  for (int i = 1; i <= FallingCount; ++i) {
    const FallingObject& o = FallingObjects[i];
    if (o.X == 0) continue;
    const int due = 170 - o.Y;
    const int want = o.X - (BananaStretched ? 35 : 14);
    const int speed = Style.HandSpeed > 0 ? Style.HandSpeed : 8;
    const bool inTime = std::abs(want - BananaX) / speed + 1 + Style.ReactionFrames <= due;
    const bool backInTime = due + std::abs(land - want) / speed + 12 + Style.ReactionFrames <= framesToLand;
    const int rank = due - (o.Kind <= 8 ? 1000 : 0);
    if (inTime && backInTime && rank < bestDue) {
      best = want;
      bestDue = rank;
    }
  }
  return best;
}

// Relative motion from where the driver's pointer is now to the place
// whose banana x is 'target', mirrored steering included.
void Autopilot::Steer(int target) {
  if (Style.ReactionFrames > 0) {
    Seen.push_back(target);
    if (int(Seen.size()) <= Style.ReactionFrames)
      target = Seen.front();
    else {
      Seen.pop_front();
      target = Seen.front();
    }
  }
  if (Style.HandSpeed > 0) target = std::clamp(target, BananaX - Style.HandSpeed, BananaX + Style.HandSpeed);
  target = std::clamp(target, 60, BananaStretched ? 236 : 278);
  int mouseX;
  if (!ControlsMirrored)
    mouseX = 2 * target + (BananaStretched ? 0 : 1);
  else
    mouseX = (BananaStretched ? 593 : 678) - 2 * target;
  if (Next(10) == 0) mouseX += int(Next(7)) - 3;  // an unsteady hand
  int16_t x, y;
  uint16_t buttons;
  MouseDriverRead(x, y, buttons);
  if (mouseX != x) HeadlessMouseMove(mouseX - x, 0);
}

// The selected gadget is used when it helps.
void Autopilot::Buttons(int player) {
  if (LeftHeld > 0) return;
  const uint8_t kind = GadgetSlots[player][SelectedSlot];
  if (kind == Bomb && (NukeThisLevel || LevelFrames > 8000 || Next(3000) == 0)) {
    LeftHeld = 3;
    ++Done.Nuked;
  }
  if (QuibOnBanana) return;
  if (kind == Laser && !LaserActive && Chance(10)) LeftHeld = 2;
  if (kind == Fizz && FizzReady[player] && Chance(2)) LeftHeld = 2;
  if ((kind == RadioBanana || kind == RadioQuib) && QuibVY > 0 && QuibY < 120 && Chance(2)) LeftHeld = 2 + int(Next(3));
}

void Autopilot::Key(uint8_t scanCode, bool down) {
  if (down)
    HeadlessKeyDown(scanCode, 0);
  else
    HeadlessKeyUp(scanCode);
  uint8_t& held = scanCode >= ScanF1 && scanCode <= ScanF10 ? FunctionHeld : ArrowHeld;
  held = down ? scanCode : 0;
  if (!down) ArrowFrames = 0;
}

void Autopilot::Keys(int player) {
  // Function keys for one frame: the bomb for a level to skip, now and
  // then another gadget.
  if (FunctionHeld) {
    Key(FunctionHeld, false);
  } else if (NukeThisLevel && !GadgetTaken[player][Bomb]) {
    Key(ScanF1 + Bomb - 1, true);
  } else if (CheatMode && Style.CheatGadgets && Next(1000) < 2) {
    Key(uint8_t(ScanF1 + Next(8)), true);
  }

  if (NukeThisLevel) {
    for (int s = 1; s <= GadgetCount; ++s)
      if (GadgetSlots[player][s] == Bomb) WantedSlot = s;
  } else if (Next(1000) < 3) {
    WantedSlot = int(Next(GadgetCount + 1));
  }
  WantedSlot = std::min<int>(WantedSlot, GadgetCount);

  // One arrow at a time: the selection first, else a bend now and then.
  uint8_t want = 0;
  if (WantedSlot > SelectedSlot)
    want = ScanRight;
  else if (WantedSlot < SelectedSlot)
    want = ScanLeft;
  else if (ArrowHeld == ScanUp || ArrowHeld == ScanDown)
    want = --ArrowFrames > 0 ? ArrowHeld : 0;
  else if (Next(1000) < 5) {
    want = Next(2) ? ScanUp : ScanDown;
    ArrowFrames = 3 + int(Next(13));
  }
  if (want != ArrowHeld) {
    const int frames = ArrowFrames;
    if (ArrowHeld) Key(ArrowHeld, false);
    if (want) Key(want, true);
    ArrowFrames = frames;
  }
}

static bool ScreenShowsText(int16_t x, uint8_t y, const char* text, uint8_t colour) {
  std::vector<uint8_t> before(VgaMemory(), VgaMemory() + ScreenWidth * ScreenHeight);
  DrawText(x, y, text, colour);
  const bool same = std::memcmp(before.data(), VgaMemory(), before.size()) == 0;
  std::memcpy(VgaMemory(), before.data(), before.size());
  return same;
}

// One character every few retraces, so each reaches the field's key wait.
void Autopilot::TypeName() {
  if (TypeGap > 0) {
    --TypeGap;
    return;
  }
  if (!ScreenShowsText(21, 30, "ENTER YOUR", 68)) return;
  const char c = NameTyped < Style.Name.size() ? Style.Name[NameTyped] : '\r';
  HeadlessType(std::string(1, c));
  ++Done.KeysTyped;
  NameTyped = c == '\r' ? 0 : NameTyped + 1;
  TypeGap = 2;
}
