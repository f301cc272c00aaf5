// The timer interrupt: while a front-end screen waits for keys, interrupt 8
// calls the sound kit's poll 60 times a second.
#pragma once
#include <cstdint>

using TimerHandlerProc = void (*)();

void TimerInstall();
void TimerRemove();
void TimerSetRate(uint16_t rate);
void TimerSetHandler(TimerHandlerProc handler);
void TimerSyncClock();
void TimerTick();  // the interrupt 8 handler
void StartSoundTimer();
void StopSoundTimer();

// Module state, readable by tests.
struct TimerModuleState {
  uint16_t Busy, Installed, Divisor, Accumulator;
};
extern TimerModuleState TimerState;
