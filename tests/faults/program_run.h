// The programs as programs on the headless PC: a forked child runs the
// game or the editor in the working directory while a script drives it, so
// that its exit, its text and what it leaves behind can be looked at.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

struct ProgramRun {
  int Status = 0;                  // as waitpid gives it
  std::vector<std::string> Lines;  // standard output
  long PlayFrames = 0;             // the game: steps of the frame phase, which only play moves
  bool SoundInPlay = false;        // the game: any sample other than silence while playing
  bool GameOver = false;           // the game: the last life was lost
  bool ExitedWith0() const;
  bool ExitedWith(int code) const;
  bool EndsWithExitText() const;
  // The lines before the game's exit text: the messages of the run.
  std::vector<std::string> Messages() const;
  std::string Describe() const;  // for failure messages
};

// Runs 'program' (a main that ends through DosExit) in a child process,
// after the script it schedules. 'unprivileged': the child gives up root
// first, so that file permissions hold for it.
ProgramRun RunInChild(const std::function<void()>& program, bool unprivileged = false);

// Starts the game, visits the title menu's screens in 'Visits' (each key
// followed by one that leaves the screen), presses P, plays with the mouse
// for a while (or, 'ToGameOver', until the last life is lost, and enters
// the name "A" for the hall of fame), ends the game with Escape and quits
// with Escape on the title screen.
// 'AtNamePrompt', when set, is called once the hall of fame's name prompt
// waits for keys, instead of entering "A".
struct GameScript {
  std::string Visits;
  bool ToGameOver = false;
  bool Unprivileged = false;
  std::function<void()> AtNamePrompt = nullptr;
  // 'AtGameOver', when set, is called as the last life is lost, instead of
  // entering "A".
  std::function<void()> AtGameOver = nullptr;
};
ProgramRun RunWholeGame(const GameScript& script = {});

// Kills a child that does 'step' (0, 1, 2, ... until it dies) over and over,
// 'kills' times, each after a random time from none to four steps, and
// calls 'afterKill' once it is dead. The steps are timed first, in a child
// too. 'unprivileged': the children give up root first.
void KillAtRandomMoments(int kills, const std::function<void(int step)>& step,
                         const std::function<void(int kill)>& afterKill, bool unprivileged = false);

// Whether a child that has given up root is refused a new file in the
// working directory (it is not when root cannot give up its rights).
bool UnprivilegedCreateRefused();

// A working directory holding the play directory's data files and the
// settings and hall of fame of a first run.
class GameFilesTest : public HeadlessTest {
 protected:
  void SetUp() override;
};

enum class Damage { Missing, Empty, Truncated, Garbage, Fifo, Folder };
// Missing: deleted; Empty: no bytes; Truncated: its first half;
// Garbage: as long as it was, of random bytes; Fifo, Folder: a FIFO or a
// folder in its place.
void DamageFile(const std::string& name, Damage how);

// The shipped data files, by the names the game asks for.
extern const char* const EffectFileNames[12];
