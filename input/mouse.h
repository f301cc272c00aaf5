// The mouse interface of both programs, over the DOS mouse driver.
#pragma once
#include <cstdint>

struct MouseButtonFlags {
  bool Left, Right;
};

// The state as of the last MouseRead, in driver coordinates.
extern int16_t MouseX;
extern int16_t MouseY;
extern MouseButtonFlags MouseButtons;

class StateDigest;

// Resets the driver at start-up; without one, writes the "No Mouse Support"
// line and ends the program with exit code 1, as every fatal stop does.
void MouseInit();
// MouseX, MouseY and MouseButtons from the driver (a delivery point).
void MouseRead();
// Places the driver's position (driver units): the banana's start, the
// editor's pointer.
void MouseMoveTo(uint16_t x, uint16_t y);
// The driver's range of positions, in driver units.
void MouseXRange(uint16_t min, uint16_t max);
void MouseYRange(uint16_t min, uint16_t max);
// The driver's pointer on and off: each hide needs a show (the driver
// counts them). The editor.
void MouseShow();
void MouseHide();

// The state as of power-on (nothing read yet), and its digest.
void MouseStateReset();
void MouseStateDigest(StateDigest& digest);
