/*
 * Passes the mouse calls on to the driver and keeps the last position and buttons in globals,
 * which change only when MouseRead or the reset runs, or when a caller rewrites them.
 */
#include "input/mouse.h"

#include "pc/digest.h"
#include "pc/dos.h"
#include "pc/mousedrv.h"

int16_t MouseX;
int16_t MouseY;
MouseButtonFlags MouseButtons;

void MouseInit() {
  if (!MouseDriverReset()) {
    DosWriteLine(" No Mouse Support. You need to run MOUSE.COM before playing Shooting Bramboberry");
    DosExit(1);
  }
}

void MouseRead() {
  uint16_t buttons;
  MouseDriverRead(MouseX, MouseY, buttons);
  // Bit 0 is the left button and bit 1 the right, so 3 means both are held.
  MouseButtons.Left = (buttons & 1) != 0;
  MouseButtons.Right = (buttons & 2) != 0;
}

void MouseMoveTo(uint16_t x, uint16_t y) { MouseDriverMoveTo(x, y); }
void MouseXRange(uint16_t min, uint16_t max) { MouseDriverXRange(min, max); }
void MouseYRange(uint16_t min, uint16_t max) { MouseDriverYRange(min, max); }
void MouseShow() { MouseDriverShow(); }
void MouseHide() { MouseDriverHide(); }

// Clears the copies kept here; the driver's own position and ranges are not touched.
void MouseStateReset() {
  MouseX = MouseY = 0;
  MouseButtons = MouseButtonFlags{};
}

void MouseStateDigest(StateDigest& digest) { digest.Add(MouseX, MouseY, MouseButtons.Left, MouseButtons.Right); }
