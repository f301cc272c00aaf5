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

// Resets the driver; without one, writes the "No Mouse Support" line and
// ends the program with exit code 1, as every fatal stop does.
class StateDigest;

void MouseInit();
void MouseRead();
void MouseMoveTo(uint16_t x, uint16_t y);
void MouseXRange(uint16_t min, uint16_t max);
void MouseYRange(uint16_t min, uint16_t max);
void MouseShow();
void MouseHide();

// The state as of power-on (nothing read yet), and its digest.
void MouseStateReset();
void MouseStateDigest(StateDigest& digest);
