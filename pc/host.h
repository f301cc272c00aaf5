// What a host backend gives the PC: a clock, a way to sleep, events in,
// frames out and the text written. One host is linked into each program:
// host_sdl for real use, host_headless for tests and benchmarks, host_web
// in the web build.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Nanoseconds since the host started, never going back.
uint64_t HostNow();
// Sleeps until 'deadline' (HostNow time) or until a host event is waiting,
// whichever comes first. Returns true when an event is waiting.
bool HostWaitUntil(uint64_t deadline);
// Sleeps until 'deadline' whatever comes.
void HostSleepUntil(uint64_t deadline);
// Hands every waiting host event to MachineHostEvent, the one way in.
void HostPumpEvents();
// The program's command line: the host takes its own options from it
// (--no-gamepad); the game itself reads none.
void HostCommandLine(int argc, char** argv);
// The time of day, in nanoseconds since midnight.
uint64_t HostTimeOfDay();

// Mode 13h on and off: the window (or headless screen) opens and closes.
// HostOpenScreen returns false when there is no display.
bool HostOpenScreen();
void HostCloseScreen();
// Shows MachineShownFrame through the DAC (skipped when nothing changed).
void HostPresent();
// The mouse driver's pointer was placed (function 4) while it follows the
// desktop pointer: the desktop pointer goes to that spot of the picture
// (driver units), now if the window has the focus, else when it gets it.
void HostPointerPlaced(int x, int y);

// What each game controller button and trigger does, one "name action" a
// line in capitals, for the controls screen; empty where the host takes no
// controllers (or none are wanted).
std::vector<std::string> HostPadMapping();

// A line of text that DosWriteLine has written.
void HostTextWritten(const std::string& line);
