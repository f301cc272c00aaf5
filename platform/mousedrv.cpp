/*
 * Keeps the mouse state that host events change and the program reads back. Positions are in
 * driver units, 640 across and 200 down at power-on, and each change of position or limits ends in
 * a clamp. The pointer is drawn into a frame handed in by the caller, so the program's own picture
 * need not hold it.
 */
#include "platform/mousedrv.h"

#include <algorithm>

#include "platform/host.h"
#include "platform/machine.h"
#include "platform/vga.h"

static bool Present = true;
static bool Absolute = false;
static int X = 320, Y = 100;
static int MinX = 0, MaxX = 639, MinY = 0, MaxY = 199;
// Zero shows the pointer and a negative count hides it. Hides add up but shows stop at zero: after
// two hides, two shows are needed.
static int HideCounter = -1;
static uint16_t Buttons = 0;

static void ClampPosition() {
  X = std::clamp(X, MinX, MaxX);
  Y = std::clamp(Y, MinY, MaxY);
}

void MouseDriverPowerOn(bool present) {
  Present = present;
  Absolute = false;
  MinX = 0, MaxX = 639, MinY = 0, MaxY = 199;
  X = 320, Y = 100;
  HideCounter = -1;
  Buttons = 0;
}

// Unlike power-on, this leaves the held buttons and the absolute mode as they are.
bool MouseDriverReset() {
  if (!Present) return false;
  MinX = 0, MaxX = 639, MinY = 0, MaxY = 199;
  X = 320, Y = 100;
  HideCounter = -1;
  return true;
}

void MouseDriverShow() {
  if (HideCounter < 0) ++HideCounter;
}

void MouseDriverHide() { --HideCounter; }

void MouseDriverRead(int16_t& x, int16_t& y, uint16_t& buttons) {
  // Waiting host events are taken first, so the values read below include them. Inside an
  // interrupt handler this call returns at once and the last known state is read.
  MachineDeliver();
  x = int16_t(X);
  y = int16_t(Y);
  buttons = Buttons;
}

void MouseDriverMoveTo(uint16_t x, uint16_t y) {
  X = x;
  Y = y;
  ClampPosition();
  if (Absolute) HostPointerPlaced(X, Y);
}

// The driver swaps limits given the wrong way round, as MOUSE.COM did.
void MouseDriverXRange(uint16_t min, uint16_t max) {
  MinX = std::min(min, max);
  MaxX = std::max(min, max);
  ClampPosition();
}

void MouseDriverYRange(uint16_t min, uint16_t max) {
  MinY = std::min(min, max);
  MaxY = std::max(min, max);
  ClampPosition();
}

void MouseDriverSetAbsolute(bool absolute) { Absolute = absolute; }
bool MouseDriverIsAbsolute() { return Absolute; }

void MachineMouseMotion(int dx, int dy) {
  X += dx;
  Y += dy;
  ClampPosition();
}

void MachineMouseAt(int x, int y) {
  X = x;
  Y = y;
  ClampPosition();
}

void MachineMouseButton(int button, bool down) {
  const uint16_t bit = uint16_t(1u << button);
  Buttons = down ? uint16_t(Buttons | bit) : uint16_t(Buttons & ~bit);
}

// The arrow the driver draws in mode 13h: '#' white, '.' black outline.
static const char* const Arrow[] = {
    ".",         "..",        ".#.",       ".##.",      ".###.",     ".####.",
    ".#####.",   ".######.",  ".#######.", ".#####....", ".##.##.",  ".#. .##.",
    "..  .##.",  "     .##.", "     ...",
};

void MouseDriverDrawPointer(uint8_t frame[64000]) {
  if (HideCounter != 0 || BiosGetVideoMode() != Mode13h) return;
  // Two driver units make one screen column, so X = 639 lands on column 319.
  const int left = X / 2, top = Y;
  for (int row = 0; row < int(sizeof Arrow / sizeof Arrow[0]); ++row) {
    for (int column = 0; Arrow[row][column] != 0; ++column) {
      const char c = Arrow[row][column];
      const int px = left + column, py = top + row;
      // Only the right and bottom edges need clipping: the limits come from unsigned values, so
      // the clamped position is never negative.
      if (c == ' ' || px >= ScreenWidth || py >= ScreenHeight) continue;
      frame[py * ScreenWidth + px] = c == '#' ? 15 : 0;
    }
  }
}
