// The timer interrupt: while a front-end screen waits for keys, interrupt 8
// calls the sound kit's poll 60 times a second.
#pragma once
#include <cstdint>

using TimerHandlerProc = void (*)();

class StateDigest;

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

// The module as loaded (not installed), and a digest of what does not
// depend on how fast time ran: installed or not, and the rate.
void TimerStateReset();
void TimerStateDigest(StateDigest& digest);
