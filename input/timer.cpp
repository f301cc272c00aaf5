/*
 * Runs interrupt 8 faster than the BIOS rate while still calling the old handler at about its
 * usual pace. TimerInstall must come first: the rate is ignored until then, and installing resets
 * the handler to the empty one.
 */
#include "input/timer.h"

#include "pc/digest.h"
#include "pc/dos.h"
#include "pc/pit.h"
#include "soundkit/soundkit.h"

TimerModuleState TimerState;
static InterruptHandler SavedTimerVector;
static TimerHandlerProc volatile TimerHandler;

static void EmptyHandler() {}

void TimerInstall() {
  if (TimerState.Installed != 0) return;
  TimerHandler = EmptyHandler;
  SavedTimerVector = DosGetVector(8);
  TimerState.Busy = 0;
  DosSetVector(8, TimerTick);
  // The chip takes 0 as 65536, the BIOS rate; FFFFh is the nearest that the 16-bit Divisor can
  // hold.
  PitProgramChannel0(0);
  TimerState.Divisor = 0xFFFF;
  TimerState.Installed = uint16_t(TimerState.Installed + 1);
}

void TimerRemove() {
  if (TimerState.Installed == 0) return;
  // The chip is slowed down before the old handler gets every tick again, or that would run too
  // fast for a moment.
  PitProgramChannel0(0);
  DosSetVector(8, SavedTimerVector);
  TimerState.Installed = uint16_t(TimerState.Installed - 1);
}

void TimerSetRate(uint16_t rate) {
  if (TimerState.Installed == 0) return;
  // The rate must not be 0, and one below the BIOS rate would give a quotient too large for 16
  // bits.
  TimerState.Divisor = uint16_t(PitClock / rate);
  PitProgramChannel0(TimerState.Divisor);
}

void TimerSetHandler(TimerHandlerProc handler) { TimerHandler = handler; }

// The host's clock is the system clock and never stops while the timer
// is hooked, so there is nothing to set it from.
void TimerSyncClock() {}

void TimerTick() {
  // A tick that arrives while the handler still runs skips it, but is still counted below.
  if (TimerState.Busy == 0) {
    TimerState.Busy = 1;
    TimerHandler();
    TimerState.Busy = 0;
  }
  // The carry out of 16 bits marks one BIOS tick: with a divisor of 4000h every fourth tick
  // overflows and goes to the old handler. That one acknowledges the interrupt itself, so only the
  // other ticks do it here.
  const uint32_t sum = uint32_t(TimerState.Accumulator) + TimerState.Divisor;
  TimerState.Accumulator = uint16_t(sum);
  if (sum > 0xFFFF) {
    SavedTimerVector();
  } else {
    PicEndOfInterrupt();
  }
}

void StartSoundTimer() {
  TimerInstall();
  TimerSetRate(60);
  TimerSetHandler(SoundKitPoll);
}

void StopSoundTimer() {
  TimerRemove();
  TimerSyncClock();
}

void TimerStateReset() {
  TimerState = TimerModuleState{};
  SavedTimerVector = nullptr;
  TimerHandler = nullptr;
}

void TimerStateDigest(StateDigest& digest) { digest.Add(TimerState.Installed, TimerState.Divisor); }
