// The whole game as a program on the headless PC: a forked child runs
// GameMain in the working directory while a script plays it, so that its
// exit, its text and what it leaves behind can be looked at.
#pragma once
#include <string>
#include <vector>

#include "tests/support/test_support.h"

struct GameRun {
  int Status = 0;                  // as waitpid gives it
  std::vector<std::string> Lines;  // standard output
  long PlayFrames = 0;             // steps of the frame phase, which only play moves
  bool SoundInPlay = false;        // any sample other than silence while playing
  bool ExitedWith0() const;
  bool EndsWithExitText() const;
  // The lines before the exit text: the messages of the run.
  std::vector<std::string> Messages() const;
  std::string Describe() const;  // for failure messages
};

// Starts the game, visits the title menu's screens in 'visits' (each key
// followed by one that leaves the screen), presses P, plays for a while
// with the mouse, ends the game with Escape and quits with Escape on the
// title screen. 'unprivileged': the child gives up root first, so that
// file permissions hold for it.
GameRun RunWholeGame(const std::string& visits = "", bool unprivileged = false);

// Whether a child that has given up root is refused a new file in the
// working directory (it is not when root cannot give up its rights).
bool UnprivilegedCreateRefused();

// A working directory holding the play directory's data files.
class GameFilesTest : public HeadlessTest {
 protected:
  void SetUp() override;
};

// The shipped data files, by the names the game asks for.
extern const char* const EffectFileNames[12];
