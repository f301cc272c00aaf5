#include "pc/mousedrv.h"

#include <algorithm>

#include "pc/digest.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/vga.h"

static bool Present = true;
static bool Absolute = false;
static int X = 320, Y = 100;
static int MinX = 0, MaxX = 639, MinY = 0, MaxY = 199;
static int HideCounter = -1;

// A press and release that both fall between two reads would never be
// seen, so the driver remembers a press until the next read, for the frame
// it came in and the one after (a click on a screen that ignores the mouse
// does not act later). When that read finds the button already released,
// it reports it down, and so does every read for the rest of the frame: a
// program that reads twice a frame sees the click both times. A button
// still held is reported as it is.
struct ButtonState {
  bool Down = false;
  bool PressUnread = false;
  uint64_t PressFrame = 0;
  bool Clicked = false;
  uint64_t ClickFrame = 0;
};
static ButtonState Buttons[2];

static uint16_t ReadButtons() {
  const uint64_t frame = MachineRetraces();
  uint16_t bits = 0;
  for (int b = 0; b < 2; ++b) {
    ButtonState& button = Buttons[b];
    if (button.PressUnread && !button.Down && frame <= button.PressFrame + 1) {
      button.Clicked = true;
      button.ClickFrame = frame;
    }
    button.PressUnread = false;
    if (button.Down || (button.Clicked && button.ClickFrame == frame)) bits |= uint16_t(1u << b);
  }
  return bits;
}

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
  for (ButtonState& button : Buttons) button = ButtonState{};
}

bool MouseDriverReset() {
  if (!Present) return false;
  MinX = 0, MaxX = 639, MinY = 0, MaxY = 199;
  X = 320, Y = 100;
  HideCounter = -1;
  for (ButtonState& button : Buttons) button = ButtonState{button.Down};  // presses are forgotten
  return true;
}

void MouseDriverShow() {
  if (HideCounter < 0) ++HideCounter;
}

void MouseDriverHide() { --HideCounter; }

void MouseDriverRead(int16_t& x, int16_t& y, uint16_t& buttons) {
  MachineDeliver();
  x = int16_t(X);
  y = int16_t(Y);
  buttons = ReadButtons();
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

void MouseDriverHostMotion(int dx, int dy) {
  X += dx;
  Y += dy;
  ClampPosition();
}

void MouseDriverHostAt(int x, int y) {
  X = x;
  Y = y;
  ClampPosition();
}

void MouseDriverHostButton(int button, bool down) {
  ButtonState& state = Buttons[button];
  if (down && !state.Down) {
    state.PressUnread = true;
    state.PressFrame = MachineRetraces();
  }
  state.Down = down;
}

// The arrow the driver draws in mode 13h: '#' white, '.' black outline.
static const char* const Arrow[] = {
    ".",         "..",         ".#.",     ".##.",     ".###.",    ".####.",    ".#####.",  ".######.",
    ".#######.", ".#####....", ".##.##.", ".#. .##.", "..  .##.", "     .##.", "     ...",
};

void MouseDriverDrawPointer(uint8_t frame[64000]) {
  if (HideCounter != 0 || BiosGetVideoMode() != Mode13h) return;
  const int left = X / 2, top = Y;
  for (int row = 0; row < int(sizeof Arrow / sizeof Arrow[0]); ++row) {
    for (int column = 0; Arrow[row][column] != 0; ++column) {
      const char c = Arrow[row][column];
      const int px = left + column, py = top + row;
      if (c == ' ' || px >= ScreenWidth || py >= ScreenHeight) continue;
      frame[py * ScreenWidth + px] = c == '#' ? 15 : 0;
    }
  }
}

void MouseDriverDigestState(StateDigest& digest) {
  digest.Add(Present, Absolute, X, Y, MinX, MaxX, MinY, MaxY, HideCounter);
  for (const ButtonState& b : Buttons) digest.Add(b.Down, b.PressUnread, b.PressFrame, b.Clicked, b.ClickFrame);
}
