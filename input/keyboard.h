// The game's keyboard interrupt handler: one flag per watched key, true
// from the key's make code to its break code.
#pragma once
#include <cstdint>
#include "pc/dos.h"

struct KeyStateFlags {
  uint8_t Left, Right, Up, Down, Escape;
  uint8_t F[11];  // F[1] to F[10]
  uint8_t Ctrl, Alt, Shift, Q, R, Y, Z, S, Delete, Space;
};

// Set-1 make codes of the keys the game watches.
enum ScanCode : uint8_t {
  ScanEscape = 0x01,
  ScanQ = 0x10,
  ScanR = 0x13,
  ScanY = 0x15,
  ScanCtrl = 0x1D,
  ScanS = 0x1F,
  ScanLeftShift = 0x2A,
  ScanZ = 0x2C,
  ScanRightShift = 0x36,
  ScanAlt = 0x38,
  ScanSpace = 0x39,
  ScanF1 = 0x3B,
  ScanF10 = 0x44,
  ScanUp = 0x48,
  ScanLeft = 0x4B,
  ScanRight = 0x4D,
  ScanDown = 0x50,
  ScanDelete = 0x53,
};

extern volatile KeyStateFlags KeyState;
class StateDigest;

// The interrupt 9 vector found at start-up; restored on every way out.
extern InterruptHandler SavedKeyboardVector;

// Interrupt 9 handler: reads port 60h, sets or clears the key's flag, then
// passes the interrupt on to SavedKeyboardVector.
void KeyboardHandler();

// Start-up: save the vector, install KeyboardHandler (and have DosExit put
// it back). Exit: put it back (nothing happens when it was not installed).
void InstallKeyboardHandler();
void RestoreKeyboardVector();
void ClearKeyState();

// No key held and the handler not installed; the flags' digest.
void KeyboardStateReset();
void KeyboardStateDigest(StateDigest& digest);
