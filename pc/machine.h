// The inside of the PC: where host events and timer ticks are delivered,
// the display's frame schedule, and the hooks between the services and the
// hosts. Only pc/, shell/, host/ and the tests use it. Defined in machine.cpp
// but where a section names another file of pc/.
#pragma once
#include <cstdint>

#include "pc/host_event.h"
#include "pc/retrace_rate.h"

class StateDigest;

// A delivery point: host events, then due timer ticks (interrupt 8).
// Nested calls from inside an interrupt handler do nothing.
void MachineDeliver();
// The wait of VgaWaitRetrace: shows the frame, sleeps to the next frame
// start on the absolute schedule, delivers.
void MachineWaitRetrace();
// The sleep of a key wait: to the next event, timer tick or frame start
// (where the frame is shown and counted), then delivers.
void MachineIdle();
// Frame starts passed so far, and VgaWaitRetrace calls so far.
uint64_t MachineRetraces();
uint64_t MachineWaitRetraceCalls();
// Power-on state of every service (the host resets its own).
void MachineReset();
// The same, but the host's screen stays open: the game, when its run
// starts over on another level set.
void MachineRestart();

// The clock the machine runs on: the host's, or a virtual one that only the
// waits move (a demo timed as fast as it can run; nothing is shown).
uint64_t MachineNow();
void MachineRunVirtual();
bool MachineIsVirtual();
// The replay viewer: from now on the PC's time runs at quarters / 4 of the
// host's (0: it stands still), going on from where it is, without a jump.
void MachineSetClockRate(int quarters);
// The replay viewer's skip: the PC runs on the virtual clock, as fast as it
// goes and showing nothing, until it is switched back to the host's.
void MachineFastForward(bool on);

// The services' state that programs can see, for demo checkpoints: the
// whole, and each service's share (vga.cpp, bioskeys.cpp, mousedrv.cpp).
void MachineDigestState(StateDigest& digest);
void VgaDigestState(StateDigest& digest);
void BiosKeysDigestState(StateDigest& digest);
void MouseDriverDigestState(StateDigest& digest);

// The one way in for input: every host hands every event here, inside
// HostPumpEvents. What the PC cannot deliver is dropped or clamped; then the
// pause, the play controls (not in a replay) and the tap, when one is set,
// see it in turn; otherwise it goes to its service at once
// (MachineApplyHostEvent).
void MachineHostEvent(const HostEvent& event);
// Hands an event to the service that takes it, past the tap: what a tap
// calls for the events it hands on.
void MachineApplyHostEvent(const HostEvent& event);
// Whether the PC could deliver the event: a scan code of its keyboard
// (make codes 01h to 58h, and 00h for an overrun, with any character;
// their break codes and the E0h and E1h prefixes with none), one of the mouse's two buttons up or
// down, motion and positions that fit the driver's 16-bit registers. MachineHostEvent
// drops (keys, buttons) or clamps (motion) anything else, so a
// recorded demo holds nothing else; a demo to play that does is refused.
bool MachineCanDeliver(const HostEvent& event);
constexpr int MaxMouseValue = 32767;

// What a demo puts between the hosts and the services, and the only places
// it looks: every live host event past the pause and the play controls
// (TakeHostEvent returns true when it keeps the event, to hand on later or
// to drop), every delivery point (before the
// timer ticks), every retrace starting (before the frame is shown), the
// time of day, and the program's end, as the program left the PC (before
// DosExit's exit functions; returns the exit code to use), every key wait
// about to sleep, and whether it plays a demo back (the live keys are the
// viewer's then, not the play controls'). While a tap is set, a key wait
// sleeps whole frames.
struct MachineTap {
  bool (*TakeHostEvent)(const HostEvent& event);
  void (*DeliveryPoint)();
  void (*RetraceStarting)();
  uint64_t (*TimeOfDay)();  // nanoseconds since midnight
  int (*ProgramEnding)(int code);
  void (*KeyWait)();
  bool (*Replaying)();
};
// Sets the tap (nullptr: none). Called by DemoStart and as the demo ends.
void MachineSetTap(const MachineTap* tap);
// The time of day, in nanoseconds since midnight: the tap's, else the host's.
uint64_t MachineTimeOfDay();
// DosExit's first step: the tap sees the program's end; returns the exit
// code to use ('code' when no tap is set).
int MachineProgramEnding(int code);

// The program's own drawing over every shown frame (the assists), never
// into VgaMemory, so the program's screen stays as the DOS game had it.
void MachineSetFrameOverlay(void (*paint)(uint8_t frame[64000]));
// The frame as shown: VgaMemory with the driver's pointer drawn over it,
// then the overlay and, while paused, the paused picture (vga.cpp).
void MachineShownFrame(uint8_t frame[64000]);
const uint8_t* VgaDacTable();
// A DAC value as an 8-bit colour channel.
inline uint8_t DacTo8Bit(uint8_t v) { return uint8_t((v & 63) << 2 | (v & 63) >> 4); }

// The services' shares of MachineApplyHostEvent (bioskeys.cpp, mousedrv.cpp).
void BiosKeysHostKey(uint8_t scanCode, uint8_t character);  // sets port 60h, raises interrupt 9
void MouseDriverHostMotion(int dx, int dy);                 // driver units
void MouseDriverHostAt(int x, int y);                       // driver units
void MouseDriverHostButton(int button, bool down);          // 0 left, 1 right
void MachineRaise(uint8_t vector);                          // calls the vector, if set (dos.cpp)

// Service internals used by the machine and the hosts, each defined in the
// service's file: vga.cpp, bioskeys.cpp, dos.cpp, pit.cpp, mousedrv.cpp.
void VgaPowerOn(bool keepScreen);
void VgaPowerOff();  // as the program ends: out of mode 13h, the window closed
void BiosKeysPowerOn();
void DosPowerOn();
void DosRaiseAskedBreak();  // interrupt 23h, when a signal asked for it
void PitPowerOn();
uint64_t PitNextTick();  // HostNow time of the next interrupt 8
void PitTickRaised();
void MouseDriverPowerOn(bool present);
bool MouseDriverIsAbsolute();
void MouseDriverDrawPointer(uint8_t frame[64000]);
