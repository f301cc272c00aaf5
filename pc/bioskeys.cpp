// The type-ahead buffer as the BIOS keeps it: 16 words of scan code and
// character, one always empty, so 15 keys fit and further keys are dropped.
#include "pc/bioskeys.h"

#include "pc/digest.h"
#include "pc/dos.h"
#include "pc/keyboard_port.h"
#include "pc/machine.h"
#include "pc/pit.h"

static uint16_t Buffer[16];
static unsigned Head, Tail;
static uint8_t Port60;
static uint8_t EventCharacter;    // what the host says the key types
static int PendingScanCode = -1;  // second half of an extended key read
static uint64_t CallsAtLastEmptyTest = ~uint64_t(0);

uint8_t KeyboardPort60() { return Port60; }

// Ctrl, the shifts, Alt and the three locks type nothing.
static bool IsModifier(uint8_t code) {
  switch (code) {
    case 0x1D:
    case 0x2A:
    case 0x36:
    case 0x38:
    case 0x3A:
    case 0x45:
    case 0x46: return true;
    default: return false;
  }
}

// The BIOS's interrupt 9: the keystroke into the buffer, then the end of
// interrupt.
static void BiosKeyboardInterrupt() {
  const uint8_t code = KeyboardPort60();
  if (code < 0x80 && !IsModifier(code)) {
    const unsigned next = (Tail + 1) % 16;
    if (next != Head) {
      Buffer[Tail] = uint16_t(code << 8 | EventCharacter);
      Tail = next;
    }
  }
  PicEndOfInterrupt();
}

void BiosKeysPowerOn() {
  for (auto& slot : Buffer) slot = 0;
  Head = Tail = 0;
  Port60 = 0;
  EventCharacter = 0;
  PendingScanCode = -1;
  CallsAtLastEmptyTest = ~uint64_t(0);
  DosSetVector(9, BiosKeyboardInterrupt);
}

void BiosKeysHostKey(uint8_t scanCode, uint8_t character) {
  Port60 = scanCode;
  EventCharacter = character;
  MachineRaise(9);
}

static bool KeyInBuffer() { return PendingScanCode >= 0 || Head != Tail; }

bool BiosKeyWaiting() {
  MachineDeliver();
  if (KeyInBuffer()) return true;
  // A loop that only tests for keys sleeps; a test between retraces does not.
  if (CallsAtLastEmptyTest == MachineWaitRetraceCalls()) {
    MachineIdle();
  }
  CallsAtLastEmptyTest = MachineWaitRetraceCalls();
  return KeyInBuffer();
}

static void WaitForKey() {
  while (!KeyInBuffer()) {
    MachineDeliver();
    if (!KeyInBuffer()) MachineIdle();
  }
}

uint16_t BiosReadKeyWord() {
  WaitForKey();
  if (PendingScanCode >= 0) {
    const uint16_t code = uint16_t(PendingScanCode << 8);
    PendingScanCode = -1;
    return code;
  }
  const uint16_t key = Buffer[Head];
  Head = (Head + 1) % 16;
  return key;
}

uint8_t BiosReadKey() {
  WaitForKey();
  if (PendingScanCode >= 0) {
    const uint8_t code = uint8_t(PendingScanCode);
    PendingScanCode = -1;
    return code;
  }
  const uint16_t key = Buffer[Head];
  Head = (Head + 1) % 16;
  const uint8_t character = uint8_t(key & 0xFF);
  if (character == 0) PendingScanCode = key >> 8;
  return character;
}

void BiosFlushKeys() {
  Head = Tail;
  PendingScanCode = -1;
}

void BiosKeysDigestState(StateDigest& digest) { digest.Add(Buffer, Head, Tail, PendingScanCode); }
