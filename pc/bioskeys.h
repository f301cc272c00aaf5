// The BIOS keyboard services: the type-ahead buffer that the BIOS keyboard
// interrupt fills, with characters for ordinary keys and 0 followed by
// the scan code for extended keys (arrows, function keys).
#pragma once
#include <cstdint>

// INT 16h function 01h. Delivers pending host events first. A loop that
// calls this until it answers true is a key wait: when nothing is waiting
// the call shows the screen at the display rate and sleeps until the next
// thing can happen (an event, a timer tick, the next frame), so such loops
// cost almost no CPU.
bool BiosKeyWaiting();

// INT 16h function 00h: waits like BiosKeyWaiting until a key is there and
// takes it. An extended key yields 0 on one call and its scan code on the next.
uint8_t BiosReadKey();

// INT 16h function 00h as AX has it: the scan code in the high byte and
// the character (0 for an extended key) in the low one, taken whole. The
// controls screen learns a key with it.
uint16_t BiosReadKeyWord();

// Empties the buffer (head := tail).
void BiosFlushKeys();
