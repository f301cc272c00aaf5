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

#include "pc/demo_outcome.h"
#include "pc/digest.h"
#include "pc/machine.h"

// The rules of play a run keeps: every change to how the game plays adds a
// version and keeps the steps of the older ones, so that every demo plays
// on as it was recorded. A run plays by the newest; a demo played sets the
// version it was recorded under (see HACKING.md, Demos).
constexpr int NewestRulesVersion = 3;
extern int RulesVersion;

// What the program adds to the machine's digest: its own state. Set by the
// program before DemoStart.
extern void (*DemoDigestProgramState)(StateDigest& digest);

// The program's settings file, which a demo holds and replays from beside
// the hall of fame of the level set in use (CurrentLevelSet). Set by the
// program before DemoStart.
extern std::string DemoSettingsFile;

// Set by the game before DemoStart; the editor has no outcome to tell.
extern DemoOutcome (*DemoProgramOutcome)();

// Takes --record FILE, --playdemo FILE, --timedemo FILE and --verify
// [--json] FILE out of the arguments and starts what they ask for, in the
// working directory the program is about to use. A demo to play replaces
// the arguments with the recorded ones and moves the program into a scratch
// copy of its files holding the recorded settings and sets RulesVersion to
// the recorded one.
// A demo that does not fit this program or its level file, or comes from
// newer rules, is refused with one line and exit code 2. A demo sets the
// machine's tap (MachineSetTap), which sees the program's end too. Returns
// the arguments left for the program.
std::vector<std::string> DemoStart(DemoProgram program, const std::vector<std::string>& args);

// The game, before DemoStart: every game played (from DemoGameStarting to
// DemoGameEnded) is kept as a demo of its own in 'dir' (demos/ in the data
// directory), unless a demo is replayed.
void DemoKeepGamesIn(const std::string& dir);
// The game, when its run starts over on another level set (the PC
// restarted, the set in use): the recording starts anew as if the program
// had just been started on that set; the games kept so far stay kept.
void DemoRunStartsOver();
// Whether a demo is being recorded into the file --record named: such a run
// never starts over, as that file holds one run from the program's start.
bool DemoRecordingToFile();
// Whether a demo is replayed (played, timed or verified): what the run
// changes is the demo's, and no file of the user's is written for it.
bool DemoReplaying();
// The game: P on the title starts a game; a game has ended (its outcome is
// DemoProgramOutcome's now). A replay of a kept game ends at its end.
void DemoGameStarting();
void DemoGameEnded();

// The whole state as a demo checkpoint sees it: the machine and the program.
uint64_t DemoStateDigest();

// The end of a demo: a recording is closed with its end record, a replay
// judged and reported; returns the exit code to use. DosExit hands it the
// end through the tap; a test that started a demo calls it to end it.
int DemoFinish(int code);
