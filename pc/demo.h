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
constexpr int NewestRulesVersion = 3;
extern int RulesVersion;

// What the program adds to the machine's digest: its own state. Set by the
// program before DemoStart.
extern void (*DemoDigestProgramState)(StateDigest& digest);

// What a run achieved as the program sees it at its end: the players of
// the last game and the places they took in the hall of fame.
struct DemoPlayer {
  std::string Name;
  int32_t Score;
  int Level, Lives;
};
struct DemoHallPlace {
  int Place;
  std::string Name;
  int32_t Score;
};
struct DemoOutcome {
  std::string Set = "BRAMBO";  // the level file's set
  std::vector<DemoPlayer> Players;
  std::vector<DemoHallPlace> HallOfFame;
};
// Set by the game before DemoStart; the editor has no outcome to tell.
extern DemoOutcome (*DemoProgramOutcome)();

// Takes --record FILE, --playdemo FILE, --timedemo FILE and --verify
// [--json] FILE out of the arguments and starts what they ask for, in the working directory the
// program is about to use. A demo to play replaces the arguments with the
// recorded ones and moves the program into a scratch copy of its files
// holding the recorded settings and sets RulesVersion to the recorded one.
// A demo that does not fit this program or its level file, or comes from
// newer rules, is refused with one line and exit code 2. Returns the
// arguments left for the program.
std::vector<std::string> DemoStart(DemoProgram program, const std::vector<std::string>& args);

// The game, before DemoStart: every game played (from DemoGameStarting to
// DemoGameEnded) is kept as a demo of its own in 'dir' (demos/ in the data
// directory), unless a demo is replayed.
void DemoKeepGamesIn(const std::string& dir);
// The game, when its run starts over on another level set (the PC
// restarted, the set in use): the recording starts anew as if the program
// had just been started on that set; the games kept so far stay kept.
void DemoRunStartsOver();
// The game: P on the title starts a game; a game has ended (its outcome is
// DemoProgramOutcome's now). A replay of a kept game ends at its end.
void DemoGameStarting();
void DemoGameEnded();
// --list-demos: the games kept in 'dir', oldest first, with the date, the
// players, their scores and the levels reached; returns the exit code.
int DemoListKept(const std::string& dir);

// The whole state as a demo checkpoint sees it: the machine and the program.
uint64_t DemoStateDigest();

// Called by the PC: whether a demo is being recorded or played; a host
// event to take (true when the demo has taken it, queued or dropped); a
// delivery point; a retrace starting; the program ending with 'code'
// (returns the exit code to use).
bool DemoActive();
bool DemoTakeHostEvent(const HostEvent& event);
// True while the demo hands a recorded event to the PC.
bool DemoApplying();
// True while a demo is played back (not recorded): live keys are the
// viewer's then, not the play controls'.
bool DemoReplaying();
void DemoDeliveryPoint();
// A key wait about to sleep: a replay whose input has run out for it ends
// at once with exit code 1, saying where.
void DemoKeyWait();
void DemoRetraceStarting();
int DemoFinish(int code);
// The time of day a demo runs at: the recorded start plus the retraces passed.
bool DemoTimeOfDay(uint64_t& nanoseconds);
// Whether the program's own text is kept off standard output: --verify
// writes nothing but its report there.
bool DemoSilencesText();
