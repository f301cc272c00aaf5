// Demos: the input that reaches the PC, recorded per retrace with the
// files and the time of day the run started from, and played back so that
// the program runs exactly as it did.
//
// An event is stamped with the retrace it was delivered in (the count of
// VgaWaitRetrace calls) and the delivery point within it (a mouse read, a
// key test, a retrace). While a demo is recorded or played, host input is
// handed over only at those points and a key wait sleeps whole frames, so
// the same stamps come round in the same places on any host.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/digest.h"
#include "pc/machine.h"

enum class DemoProgram : uint8_t { Game = 1, Editor = 2 };

// The rules of play a run keeps: every change to how the game plays adds a
// version and keeps the steps of the older ones, so that every demo plays
// on as it was recorded. A run plays by the newest; a demo played sets the
// version it was recorded under (see HACKING.md, Demos).
constexpr int NewestRulesVersion = 2;
extern int RulesVersion;

// What the program adds to the machine's digest: its own state. Set by the
// program before DemoStart.
extern void (*DemoDigestProgramState)(StateDigest& digest);

// The program's files a demo knows: the level file, whose digest it checks,
// and the two files it holds and replays from (the settings, the hall of
// fame). Set by the program before DemoStart.
struct DemoFiles {
  std::string LevelFile;
  std::string Embedded[2];
};
extern DemoFiles DemoProgramFiles;

// Takes --record FILE, --playdemo FILE and --timedemo FILE out of the
// arguments and starts what they ask for, in the working directory the
// program is about to use. A demo to play replaces the arguments with the
// recorded ones and moves the program into a scratch copy of its files
// holding the recorded settings and sets RulesVersion to the recorded one.
// A demo that does not fit this program or its level file, or comes from
// newer rules, is refused with one line and exit code 2. A demo sets the
// machine's tap (MachineSetTap) and an exit function that ends the demo
// file or judges the replay. Returns the arguments left for the program.
std::vector<std::string> DemoStart(DemoProgram program, const std::vector<std::string>& args);

// The whole state as a demo checkpoint sees it: the machine and the program.
uint64_t DemoStateDigest();
