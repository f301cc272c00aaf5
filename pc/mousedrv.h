// The DOS mouse driver (INT 33h) as the programs see it. Coordinates are the
// driver's: 0..639 across the mode-13h screen, 0..199 down it.
#pragma once
#include <cstdint>

// Function 0: reset. Returns false when no driver is installed (the
// headless host can simulate that). Resets the limits to the whole screen,
// centres the pointer and hides it (hide counter -1).
bool MouseDriverReset();
// Functions 1 and 2: the driver's show/hide counter; the pointer is drawn
// over the shown picture (never into VgaMemory) while the counter is 0.
void MouseDriverShow();
void MouseDriverHide();
// Function 3: position and buttons (bit 0 left, bit 1 right). Delivers
// pending host events first. A button pressed since the last read counts
// as down for the rest of the frame, even when it is already released.
void MouseDriverRead(int16_t& x, int16_t& y, uint16_t& buttons);
// Function 4: place the pointer, clamped to the current limits.
void MouseDriverMoveTo(uint16_t x, uint16_t y);
// Functions 7 and 8: limits; the position is clamped into them at once.
void MouseDriverXRange(uint16_t min, uint16_t max);
void MouseDriverYRange(uint16_t min, uint16_t max);
// How host motion reaches the driver. In the game the mouse is captured
// and moves by relative motion; in the editor the desktop pointer over the
// window is followed (absolute). Set before MouseDriverReset.
void MouseDriverSetAbsolute(bool absolute);
