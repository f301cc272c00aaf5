// Interrupt vectors, the clock, text output and program end.
#include "pc/dos.h"

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "pc/audio.h"
#include "pc/host.h"
#include "pc/machine.h"

static InterruptHandler Vectors[256];
// The signal handler does nothing but set this flag, since little else is allowed at the arbitrary
// point where a signal lands. DosRaiseAskedBreak polls it from ordinary code.
static volatile sig_atomic_t BreakAsked;
// Program wiring, not machine state: power-on leaves it alone.
static std::vector<ExitFunction> ExitFunctions;
static bool TextSilenced;

// Ctrl-Break (the window's close button) ends the program.
static void DosCtrlBreak() { DosExit(0); }

void DosPowerOn() {
  for (InterruptHandler& vector : Vectors) vector = nullptr;
  Vectors[0x23] = DosCtrlBreak;
  BreakAsked = 0;
}

InterruptHandler DosGetVector(uint8_t number) { return Vectors[number]; }
void DosSetVector(uint8_t number, InterruptHandler handler) { Vectors[number] = handler; }

void MachineRaise(uint8_t vector) {
  // An interrupt without a handler is dropped, so raising one before a program has set its vector
  // does nothing.
  if (Vectors[vector] != nullptr) Vectors[vector]();
}

static void AskForBreak(int) { BreakAsked = 1; }

void DosTakeSignalsAsBreak() {
  struct sigaction action = {};
  action.sa_handler = AskForBreak;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

void DosRaiseAskedBreak() {
  if (!BreakAsked) return;
  // Cleared before the event goes out: a signal that arrives during delivery sets it again and is
  // kept for the next call.
  BreakAsked = 0;
  MachineHostEvent(HostEvent{HostEventKind::Close, 0, 0});
}

void DosGetTime(uint8_t& hour, uint8_t& minute, uint8_t& second, uint8_t& hundredths) {
  const uint64_t now = MachineTimeOfDay();
  // Ten million nanoseconds make a hundredth, and the remainder wraps at 24 hours. For example,
  // 372345 hundredths come out as 1:02:03.45.
  const uint64_t centiseconds = now / 10000000u % (24u * 360000u);
  hour = uint8_t(centiseconds / 360000);
  minute = uint8_t(centiseconds / 6000 % 60);
  second = uint8_t(centiseconds / 100 % 60);
  hundredths = uint8_t(centiseconds % 100);
}

void DosSilenceText(bool silent) { TextSilenced = silent; }

void DosWriteLine(const std::string& line) {
  if (!TextSilenced) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  HostTextWritten(line);
}

void DosAtExit(ExitFunction function) {
  ExitFunctions.erase(std::remove(ExitFunctions.begin(), ExitFunctions.end(), function), ExitFunctions.end());
  ExitFunctions.push_back(function);
}

void DosExit(int code) {
  code = MachineProgramEnding(code);
  // Each function is taken off the list before it runs, so one that calls DosExit itself is not
  // entered twice. One added meanwhile still gets its turn.
  while (!ExitFunctions.empty()) {
    const ExitFunction function = ExitFunctions.back();
    ExitFunctions.pop_back();
    code = function(code);
  }
  AudioClose();
  VgaPowerOff();
  std::fflush(stdout);
  std::exit(code);
}
