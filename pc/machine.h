// The inside of the PC: where host events and timer ticks are delivered,
// the display's frame schedule, and the hooks between the services and the
// hosts. Only platform/ uses it.
#pragma once
#include <cstdint>

class StateDigest;

// One display frame of mode 13h, 70.086 Hz, in nanoseconds is
// 1e12 / 70086; frame k starts at the epoch plus k frames.
constexpr uint64_t RetraceRateMilliHz = 70086;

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

// The services' state that programs can see, for demo checkpoints.
void MachineDigestState(StateDigest& digest);
void VgaDigestState(StateDigest& digest);
void BiosKeysDigestState(StateDigest& digest);
void MouseDriverDigestState(StateDigest& digest);

// An input event as it reaches the PC: what the hosts queue, what demos
// record (the kinds' numbers are the demo file's tags).
enum class HostEventKind : uint8_t { Key = 1, MouseMove = 2, MouseTo = 3, Button = 4, Close = 5 };
struct HostEvent {
  HostEventKind Kind;
  int A, B;  // key: scan code (break codes with bit 7), character; motion and position: x, y; button: number, down
};
// Hands the event to the call below that takes it.
void MachineHostEvent(const HostEvent& event);
// Whether the PC could deliver the event: a scan code of its keyboard
// (make codes 01h to 58h, and 00h for an overrun, with any character;
// their break codes and the E0h and E1h prefixes with none), one of the mouse's two buttons up or
// down, motion and positions that fit the driver's 16-bit registers. The
// calls below drop (keys, buttons) or clamp (motion) anything else, so a
// recorded demo holds nothing else; a demo to play that does is refused.
bool MachineCanDeliver(const HostEvent& event);
constexpr int MaxMouseValue = 32767;

// Called first by each of the calls below: true when the event goes no
// further now (the pause took it, or a demo keeps or drops it).
bool MachineTakesHostEvent(const HostEvent& event);

// Events from the host.
void MachineKeyEvent(uint8_t scanCode, uint8_t character);  // sets port 60h, raises interrupt 9
void MachineMouseMotion(int dx, int dy);                    // driver units
void MachineMouseAt(int x, int y);                          // driver units
void MachineMouseButton(int button, bool down);             // 0 left, 1 right
void MachineWindowClosed();                                 // the close button: interrupt 23h
void MachineRaise(uint8_t vector);                          // calls the vector, if set

// The program's own drawing over every shown frame (the assists), never
// into VgaMemory, so the program's screen stays as the DOS game had it.
void MachineSetFrameOverlay(void (*paint)(uint8_t frame[64000]));
// The frame as shown: VgaMemory with the driver's pointer drawn over it,
// then the overlay and, while paused, the paused picture.
void MachineShownFrame(uint8_t frame[64000]);
const uint8_t* VgaDacTable();  // 768 values as written
// A DAC value as an 8-bit colour channel.
inline uint8_t DacTo8Bit(uint8_t v) { return uint8_t((v & 63) << 2 | (v & 63) >> 4); }

// Service internals used by the machine and the hosts.
void VgaPowerOn(bool keepScreen);
void BiosKeysPowerOn();
void DosPowerOn();
void DosRaiseAskedBreak();  // interrupt 23h, when a signal asked for it
void PitPowerOn();
uint64_t PitNextTick();  // HostNow time of the next interrupt 8
void PitTickRaised();
void MouseDriverPowerOn(bool present);
bool MouseDriverIsAbsolute();
void MouseDriverDrawPointer(uint8_t frame[64000]);
