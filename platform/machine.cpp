// Where the PC's interrupts happen: host events and timer ticks are
// delivered only inside the calls that wait or read input, in the main
// flow, and the display's frames follow an absolute schedule.
#include "platform/machine.h"

#include <algorithm>
#include <cstdint>

#include "platform/host.h"

static uint64_t Epoch;          // HostNow time of frame 0 of the schedule
static uint64_t NextFrame;      // number of the next frame start
static uint64_t Retraces;       // frame starts passed
static uint64_t WaitRetraceCalls;
static bool Delivering;

// A stall of more than this many frames is not caught up with.
constexpr uint64_t StallFrames = 4;

static uint64_t FrameStart(uint64_t frame) {
  return Epoch + uint64_t((unsigned __int128)frame * 1000000000000u / RetraceRateMilliHz);
}

void MachineReset() {
  DosPowerOn();
  PitPowerOn();
  BiosKeysPowerOn();
  VgaPowerOn();
  MouseDriverPowerOn(true);
  Epoch = HostNow();
  NextFrame = 1;
  Retraces = 0;
  WaitRetraceCalls = 0;
  Delivering = false;
}

// The PC is switched on before main: every program starts with the BIOS
// handlers in the vectors.
static const bool PoweredOn = (MachineReset(), true);

uint64_t MachineRetraces() { return Retraces; }
uint64_t MachineWaitRetraceCalls() { return WaitRetraceCalls; }

static void RaiseDueTicks() {
  while (PitNextTick() <= HostNow()) {
    PitTickRaised();
    MachineRaise(8);
  }
}

void MachineDeliver() {
  if (Delivering) return;
  Delivering = true;
  HostPumpEvents();
  DosRaiseAskedBreak();
  RaiseDueTicks();
  Delivering = false;
}

// Inside an interrupt handler no tick can be taken.
static uint64_t NextTakeableTick() { return Delivering ? UINT64_MAX : PitNextTick(); }

// Sleeps until 'deadline', raising the timer ticks that fall before it on
// time; returns early when a host event arrives and 'wakeOnEvent' is set.
// Inside an interrupt handler time passes but nothing else is taken.
static void SleepUntil(uint64_t deadline, bool wakeOnEvent) {
  if (Delivering) {
    HostSleepUntil(deadline);
    return;
  }
  for (;;) {
    MachineDeliver();
    if (HostNow() >= deadline) return;
    if (HostWaitUntil(std::min(deadline, NextTakeableTick())) && wakeOnEvent) {
      MachineDeliver();
      return;
    }
  }
}

// After a stall the schedule starts afresh at once.
static void ResynchroniseAfterStall() {
  if (HostNow() > FrameStart(NextFrame + StallFrames)) {
    Epoch = HostNow();
    NextFrame = 0;
  }
}

static void PassFrameStart() {
  ++Retraces;
  ++NextFrame;
}

void MachineWaitRetrace() {
  ++WaitRetraceCalls;
  HostPresent();
  ResynchroniseAfterStall();
  SleepUntil(FrameStart(NextFrame), false);
  PassFrameStart();
  MachineDeliver();
}

void MachineIdle() {
  ResynchroniseAfterStall();
  const uint64_t frame = FrameStart(NextFrame);
  SleepUntil(std::min(frame, NextTakeableTick()), true);
  if (HostNow() >= frame) {
    PassFrameStart();
    HostPresent();
  }
  MachineDeliver();
}
