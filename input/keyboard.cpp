/*
 * Keeps one flag per watched key, set and cleared at interrupt time from the bytes of the keyboard
 * port. Installing saves the old interrupt 9 vector; each interrupt is then passed on to it, and
 * the exit function puts it back. The flags change between any two reads of the main program,
 * hence volatile.
 */
#include "input/keyboard.h"

#include <cstring>

#include "pc/digest.h"
#include "pc/keyboard_port.h"

volatile KeyStateFlags KeyState;
InterruptHandler SavedKeyboardVector = nullptr;

// The flag a scan code (make or break) stands for, or none.
static volatile uint8_t* FlagOf(uint8_t key) {
  // F1 to F10 have consecutive codes, so the offset gives the index: 3Dh - 3Bh + 1 = 3 is F[3].
  // F[0] is never used.
  if (key >= ScanF1 && key <= ScanF10) return &KeyState.F[key - ScanF1 + 1];
  switch (key) {
    case ScanLeft: return &KeyState.Left;
    case ScanRight: return &KeyState.Right;
    case ScanUp: return &KeyState.Up;
    case ScanDown: return &KeyState.Down;
    case ScanEscape: return &KeyState.Escape;
    case ScanCtrl: return &KeyState.Ctrl;
    case ScanAlt: return &KeyState.Alt;
    case ScanLeftShift:
    case ScanRightShift: return &KeyState.Shift;
    case ScanQ: return &KeyState.Q;
    case ScanR: return &KeyState.R;
    case ScanY: return &KeyState.Y;
    case ScanZ: return &KeyState.Z;
    case ScanS: return &KeyState.S;
    case ScanDelete: return &KeyState.Delete;
    case ScanSpace: return &KeyState.Space;
    default: return nullptr;
  }
}

static void SetKeyFlag(uint8_t key, uint8_t value) {
  if (volatile uint8_t* flag = FlagOf(key)) *flag = value;
}

// The E0h prefix of the extended keys reads as the break code of 60h,
// which is no watched key.
void KeyboardHandler() {
  const uint8_t code = KeyboardPort60();
  if (code < 0x80) {
    SetKeyFlag(code, 1);
  } else {
    // A break code is the make code with bit 7 set: C8h - 80h = 48h clears Up.
    SetKeyFlag(uint8_t(code - 0x80), 0);
  }
  SavedKeyboardVector();
}

void RestoreKeyboardVector() {
  // The saved vector stays set afterwards, so a repeated call just puts the same one back.
  if (SavedKeyboardVector != nullptr) DosSetVector(9, SavedKeyboardVector);
}

static int RestoreKeyboardVectorAtExit(int code) {
  RestoreKeyboardVector();
  return code;
}

void InstallKeyboardHandler() {
  // Saved before the new vector is set, as the handler calls through it from its first interrupt
  // on. A second install would save KeyboardHandler itself, which would then call itself without
  // end.
  SavedKeyboardVector = DosGetVector(9);
  DosSetVector(9, KeyboardHandler);
  DosAtExit(RestoreKeyboardVectorAtExit);
}

void ClearKeyState() { std::memset(const_cast<KeyStateFlags*>(&KeyState), 0, sizeof KeyState); }

void KeyboardStateReset() {
  ClearKeyState();
  SavedKeyboardVector = nullptr;
}

void KeyboardStateDigest(StateDigest& digest) {
  const KeyStateFlags flags = const_cast<const KeyStateFlags&>(KeyState);
  // Only whether a vector is saved counts, not its address, which may differ between builds or
  // runs.
  digest.Add(flags, SavedKeyboardVector != nullptr);
}
