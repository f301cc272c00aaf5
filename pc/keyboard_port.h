// The keyboard controller: the host turns each key event into a set-1 scan
// code (make on press and on every auto-repeat, break = make + 80h on
// release) and raises interrupt 9. The default interrupt 9 handler is the
// BIOS's, which puts the typed character into the type-ahead buffer.
#pragma once
#include <cstdint>

// IN 60h: the scan code of the event being delivered.
uint8_t KeyboardPort60();
