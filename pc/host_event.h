// An input event as it reaches the PC: what the hosts hand in, what demos
// record (the kinds' numbers are the demo file's tags).
#pragma once
#include <cstdint>

enum class HostEventKind : uint8_t {
  Key = 1,        // A: set-1 scan code, bit 7 set when the key is let go; B: the character typed (0 for none)
  MouseMove = 2,  // A, B: motion in driver units (x runs 0..639, y 0..199), added to the driver's position
  MouseTo = 3,    // A, B: a position in driver units, where an absolute pointer now is
  Button = 4,     // A: the button (0 left, 1 right); B: 1 pressed, 0 let go
  Close = 5       // the close button, Ctrl-C, a termination or a hang-up: interrupt 23h; A, B are 0
};
struct HostEvent {
  HostEventKind Kind;
  int A, B;  // as the kind says
};
