// The programmable interval timer, channel 0, and the interrupt controller.
// The host raises interrupt 8 (the vector of dos.h) at the programmed rate,
// inside the platform's waiting calls, in the main flow.
#pragma once
#include <cstdint>

constexpr uint32_t PitClock = 1193182;

// Control word 36h, then the reload value to port 40h; 0 stands for 65,536.
void PitProgramChannel0(uint16_t reload);
uint32_t PitReload();  // the current reload value, 1..65,536
// OUT 20h, 20h: end of interrupt.
void PicEndOfInterrupt();
