// Where the PC's interrupts happen: host events and timer ticks are
// delivered only inside the calls that wait or read input, in the main
// flow, and the display's frames follow an absolute schedule.
#include "platform/machine.h"

#include <algorithm>

#include "platform/host.h"

static uint64_t Epoch;          // HostNow time of frame 0 of the schedule
static uint64_t NextFrame;      // number of the next frame start
static uint64_t Retraces;       // frame starts passed
static uint64_t WaitRetraceCalls;
static bool Delivering;

// After a stall of more than this many frames the schedule starts afresh
// instead of racing to catch up.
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
  RaiseDueTicks();
  Delivering = false;
}

// Sleeps until 'deadline', raising the timer ticks that fall before it on
// time; returns early when a host event arrives and 'wakeOnEvent' is set.
static void SleepUntil(uint64_t deadline, bool wakeOnEvent) {
  for (;;) {
    MachineDeliver();
    if (HostNow() >= deadline) return;
    // Inside an interrupt handler no tick can be taken; sleep on the deadline alone.
    const uint64_t wake = Delivering ? deadline : std::min(deadline, PitNextTick());
    if (HostWaitUntil(wake) && wakeOnEvent) {
      MachineDeliver();
      return;
    }
  }
}

static void PassFrameStart() {
  ++Retraces;
  ++NextFrame;
}

void MachineWaitRetrace() {
  ++WaitRetraceCalls;
  HostPresent();
  if (HostNow() > FrameStart(NextFrame + StallFrames)) {
    Epoch = HostNow();
    NextFrame = 0;
  }
  SleepUntil(FrameStart(NextFrame), false);
  PassFrameStart();
  MachineDeliver();
}

void MachineIdle() {
  if (HostNow() > FrameStart(NextFrame + StallFrames)) {
    Epoch = HostNow();
    NextFrame = 0;
  }
  const uint64_t frame = FrameStart(NextFrame);
  SleepUntil(std::min(frame, PitNextTick()), true);
  if (HostNow() >= frame) {
    PassFrameStart();
    HostPresent();
  }
  MachineDeliver();
}
