// Where the PC's interrupts happen: host events and timer ticks are
// delivered only inside the calls that wait or read input, in the main
// flow, and the display's frames follow an absolute schedule.
#include "pc/machine.h"

#include <algorithm>
#include <cstdint>

#include "pc/controls.h"
#include "pc/digest.h"
#include "pc/host.h"
#include "pc/pause.h"

static uint64_t Epoch;      // MachineNow time of frame 0 of the schedule
static uint64_t NextFrame;  // number of the next frame start
static uint64_t Retraces;   // frame starts passed
static uint64_t WaitRetraceCalls;
static bool Delivering;
static bool Virtual;      // no host: a clock that only the waits move
static bool FastForward;  // the viewer's skip: that clock, the window kept open
static uint64_t VirtualClock;
static const MachineTap* Tap;  // a demo's, or none
// The replay viewer's speed: since RateHostBase the PC's time runs at
// RateQuarters / 4 of the host's (0: it stands still).
static uint64_t RateHostBase, RateMachineBase;
static int RateQuarters = 4;

// A look at the events every so often while the PC stands still.
constexpr uint64_t StandStillPollNs = 10000000;

// A stall of more than this many frames is not caught up with.
constexpr uint64_t StallFrames = 4;

static uint64_t FrameStart(uint64_t frame) {
  return Epoch + uint64_t((unsigned __int128)frame * 1000000000000u / RetraceRateMilliHz);
}

static void PowerOn(bool keepScreen) {
  PausePowerOn();
  ControlsPowerOn(MachineHostEvent);
  FastForward = false;
  RateQuarters = 4;
  RateHostBase = RateMachineBase = 0;
  DosPowerOn();
  PitPowerOn();
  BiosKeysPowerOn();
  VgaPowerOn(keepScreen);
  MouseDriverPowerOn(true);
  Epoch = MachineNow();
  NextFrame = 1;
  Retraces = 0;
  WaitRetraceCalls = 0;
  Delivering = false;
}

void MachineReset() { PowerOn(false); }
void MachineRestart() { PowerOn(true); }

// The PC is switched on before main: every program starts with the BIOS
// handlers in the vectors.
static const bool PoweredOn = (MachineReset(), true);

uint64_t MachineRetraces() { return Retraces; }
uint64_t MachineWaitRetraceCalls() { return WaitRetraceCalls; }

void MachineRunVirtual() {
  Virtual = true;
  VirtualClock = HostNow();
}

bool MachineIsVirtual() { return Virtual; }

uint64_t MachineNow() {
  if (Virtual || FastForward) return VirtualClock;
  return RateMachineBase + uint64_t((unsigned __int128)(HostNow() - RateHostBase) * unsigned(RateQuarters) / 4);
}

// The host's time at which the PC's clock shows 'deadline'.
static uint64_t HostTime(uint64_t deadline) {
  if (RateQuarters == 0) return HostNow() + StandStillPollNs;
  if (deadline <= RateMachineBase) return RateHostBase;
  const unsigned __int128 span = (unsigned __int128)(deadline - RateMachineBase) * 4;
  return RateHostBase + uint64_t((span + unsigned(RateQuarters) - 1) / unsigned(RateQuarters));
}

void MachineSetClockRate(int quarters) {
  RateMachineBase = MachineNow();
  RateHostBase = HostNow();
  RateQuarters = quarters;
}

void MachineFastForward(bool on) {
  if (on == FastForward || Virtual) return;
  if (on) {
    VirtualClock = MachineNow();
    FastForward = true;
  } else {
    FastForward = false;
    RateMachineBase = VirtualClock;
    RateHostBase = HostNow();
  }
}

static bool WaitUntil(uint64_t deadline) {
  if (!Virtual && !FastForward) return HostWaitUntil(HostTime(deadline));
  VirtualClock = std::max(VirtualClock, deadline);
  return false;
}

static void SleepThrough(uint64_t deadline) {
  if (Virtual || FastForward) {
    VirtualClock = std::max(VirtualClock, deadline);
  } else {
    HostSleepUntil(HostTime(deadline));
  }
}

static void RaiseDueTicks() {
  while (PitNextTick() <= MachineNow()) {
    PitTickRaised();
    MachineRaise(8);
  }
}

// Host events and due timer ticks; at a delivery point the tap's look too
// (a demo's events are applied only there, never in the background).
static void Deliver(bool deliveryPoint) {
  if (Delivering) return;
  Delivering = true;
  if (!Virtual) {
    HostPumpEvents();
    ControlsMotion(MachineNow());
  }
  DosRaiseAskedBreak();
  if (deliveryPoint && Tap != nullptr) Tap->DeliveryPoint();
  RaiseDueTicks();
  Delivering = false;
}

void MachineDeliver() { Deliver(true); }

void MachineSetTap(const MachineTap* tap) { Tap = tap; }

uint64_t MachineTimeOfDay() { return Tap != nullptr ? Tap->TimeOfDay() : HostTimeOfDay(); }

int MachineProgramEnding(int code) { return Tap != nullptr ? Tap->ProgramEnding(code) : code; }

void MachineApplyHostEvent(const HostEvent& e) {
  switch (e.Kind) {
    case HostEventKind::Key: BiosKeysHostKey(uint8_t(e.A), uint8_t(e.B)); break;
    case HostEventKind::MouseMove: MouseDriverHostMotion(e.A, e.B); break;
    case HostEventKind::MouseTo: MouseDriverHostAt(e.A, e.B); break;
    case HostEventKind::Button: MouseDriverHostButton(e.A, e.B != 0); break;
    case HostEventKind::Close: MachineRaise(0x23); break;
  }
}

static bool IsScanCode(int code, int character) {
  if (code >= 0x00 && code <= 0x58) return character >= 0 && character <= 0xFF;
  const bool breakCode = code >= 0x80 && code <= 0xD8;
  return (breakCode || code == 0xE0 || code == 0xE1) && character == 0;
}

static bool FitsRegister(int value) { return value >= -MaxMouseValue && value <= MaxMouseValue; }

bool MachineCanDeliver(const HostEvent& e) {
  switch (e.Kind) {
    case HostEventKind::Key: return IsScanCode(e.A, e.B);
    case HostEventKind::MouseMove:
    case HostEventKind::MouseTo: return FitsRegister(e.A) && FitsRegister(e.B);
    case HostEventKind::Button: return (e.A == 0 || e.A == 1) && (e.B == 0 || e.B == 1);
    case HostEventKind::Close: return e.A == 0 && e.B == 0;
  }
  return false;
}

// What the PC cannot deliver is dropped (keys, buttons) or clamped to the
// driver's registers (motion, where every larger value has the effect of
// the largest one), before anything sees or records it.
static bool Deliverable(HostEvent& e) {
  switch (e.Kind) {
    case HostEventKind::MouseMove:
    case HostEventKind::MouseTo:
      e.A = std::clamp(e.A, -MaxMouseValue, MaxMouseValue);
      e.B = std::clamp(e.B, -MaxMouseValue, MaxMouseValue);
      break;
    case HostEventKind::Button: e.B = e.B != 0; break;
    case HostEventKind::Close: e.A = e.B = 0; break;
    case HostEventKind::Key: break;
  }
  return MachineCanDeliver(e);
}

// A live event meets the pause and the play controls before the tap (in a
// replay the keys are the viewer's); the events a replay applies went
// through them when they were recorded.
void MachineHostEvent(const HostEvent& live) {
  HostEvent event = live;
  if (!Deliverable(event)) return;
  if (PauseTakesEvent(event)) return;
  const bool replaying = Tap != nullptr && Tap->Replaying();
  if (!replaying && (ControlsTakeEvent(event, MachineNow()) || AsideTakesEvent(event))) return;
  if (Tap != nullptr && Tap->TakeHostEvent(event)) return;
  MachineApplyHostEvent(event);
}

static void Present() {
  if (!Virtual && !FastForward) HostPresent();
}

// While paused the PC stands still: its clock leaves out the time, so no
// frame start, timer tick or demo stamp passes, and the schedule goes on
// afterwards as if nothing had happened. The host's events are taken all
// along, so that a key, a click or the close button can end it.
static void StandStillWhilePaused() {
  if (!PauseWanted() || Virtual || Delivering) return;
  Delivering = true;
  PauseBegin();
  const uint64_t start = HostNow();
  while (MachinePaused()) {
    HostPresent();
    HostWaitUntil(HostNow() + FrameStart(1) - Epoch);
    HostPumpEvents();
  }
  RateHostBase += HostNow() - start;
  Delivering = false;
  HostPresent();
}

// Inside an interrupt handler no tick can be taken.
static uint64_t NextTakeableTick() { return Delivering ? UINT64_MAX : PitNextTick(); }

// Sleeps until 'deadline', raising the timer ticks that fall before it on
// time; returns early when a host event arrives and 'wakeOnEvent' is set.
// Inside an interrupt handler time passes but nothing else is taken.
static void SleepUntil(uint64_t deadline, bool wakeOnEvent) {
  if (Delivering) {
    SleepThrough(deadline);
    return;
  }
  for (;;) {
    Deliver(false);
    if (MachineNow() >= deadline) return;
    if (WaitUntil(std::min(deadline, NextTakeableTick())) && wakeOnEvent) return;
  }
}

// After a stall the schedule starts afresh at once.
static void ResynchroniseAfterStall() {
  if (MachineNow() > FrameStart(NextFrame + StallFrames)) {
    Epoch = MachineNow();
    NextFrame = 0;
  }
}

static void PassFrameStart() {
  ++Retraces;
  ++NextFrame;
}

void MachineWaitRetrace() {
  if (Tap != nullptr) Tap->RetraceStarting();
  ++WaitRetraceCalls;
  Present();
  StandStillWhilePaused();
  ResynchroniseAfterStall();
  SleepUntil(FrameStart(NextFrame), false);
  PassFrameStart();
  MachineDeliver();
}

// With a demo running, a key wait sleeps whole frames, so that a host
// event reaches the program at a delivery point any host has too.
void MachineIdle() {
  StandStillWhilePaused();
  ResynchroniseAfterStall();
  const uint64_t frame = FrameStart(NextFrame);
  if (Tap != nullptr) {
    Tap->KeyWait();
    SleepUntil(frame, false);
  } else {
    SleepUntil(std::min(frame, NextTakeableTick()), true);
  }
  if (MachineNow() >= frame) {
    PassFrameStart();
    Present();
  }
  MachineDeliver();
}

void MachineDigestState(StateDigest& digest) {
  digest.Add(WaitRetraceCalls);
  VgaDigestState(digest);
  BiosKeysDigestState(digest);
  MouseDriverDigestState(digest);
}
