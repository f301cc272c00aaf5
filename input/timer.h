// The timer interrupt: while a front-end screen waits for keys, interrupt 8
// calls the sound kit's poll 60 times a second.
#pragma once
#include <cstdint>

using TimerHandlerProc = void (*)();

class StateDigest;

// Hooks interrupt 8 (TimerTick) with an empty handler at the BIOS rate,
// keeping the old vector; nothing when already installed.
void TimerInstall();
// Gives interrupt 8 and the BIOS rate back; nothing when not installed.
void TimerRemove();
// Programs the timer chip for 'rate' interrupts a second (installed only).
void TimerSetRate(uint16_t rate);
// The function each tick calls (never two at once).
void TimerSetHandler(TimerHandlerProc handler);
// Sets the DOS clock after the timer ran fast; the host's clock never
// lags, so nothing is to do.
void TimerSyncClock();
// The interrupt 8 handler: calls the handler, and the old vector as often
// as the BIOS rate would have ticked.
void TimerTick();
// While a front-end screen waits: the timer at 60 Hz polling the sound kit.
void StartSoundTimer();
// The timer removed as the front-end screen ends.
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
