// The game asked to end while the hall of fame waits for a name: the
// window's close button, a termination, a hang-up. The score stays, with
// the name typed so far, and the program leaves in order. Likewise at the
// GAME OVER screen before it.
#include <signal.h>

#include <algorithm>
#include <cctype>

#include "game/data/highscores.h"
#include "game/data/players.h"
#include "game/front/front.h"
#include "host/headless/headless.h"
#include "tests/faults/program_run.h"

namespace {

enum class Ending { CloseButton, Terminate, HangUp };

struct QuitCase {
  const char* Name;
  Ending How;
  const char* Typed;
};

const QuitCase Cases[] = {
    {"CloseButtonAfterTwoLetters", Ending::CloseButton, "AB"},
    {"TerminationAfterTwoLetters", Ending::Terminate, "AB"},
    {"HangUpAfterTwoLetters", Ending::HangUp, "AB"},
    {"HangUpBeforeAnyLetter", Ending::HangUp, ""},
};

class QuitAtNamePromptTest : public GameFilesTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitAtNamePromptTest, KeepsTheScoreWithTheNameSoFar) {
  const QuitCase& c = GetParam();
  // Any score of the game gets in.
  for (int i = 1; i <= 10; ++i) HighScores[i] = "old@-1";
  WriteHighScores();

  GameScript script{"", true};
  script.AtNamePrompt = [&c] {
    const uint64_t now = HeadlessRetraces();
    for (size_t i = 0; c.Typed[i] != 0; ++i)
      HeadlessAt(now + 30 * i, [letter = c.Typed[i]] { HeadlessType(std::string(1, letter)); });
    HeadlessAt(now + 100, [&c] {
      if (c.How == Ending::CloseButton) HeadlessCloseWindow();
      if (c.How == Ending::Terminate) raise(SIGTERM);
      if (c.How == Ending::HangUp) raise(SIGHUP);
    });
  };
  const ProgramRun run = RunWholeGame(script);
  ASSERT_TRUE(run.ExitedWith0()) << run.Describe();
  EXPECT_TRUE(run.EndsWithExitText()) << run.Describe();
  EXPECT_TRUE(run.GameOver) << run.Describe();

  std::string name = c.Typed;
  std::transform(name.begin(), name.end(), name.begin(), [](char ch) { return char(std::tolower(ch)); });
  ReadHighScores();
  EXPECT_EQ(HighScores[1].substr(0, name.size() + 1), name + "@") << HighScores[1];
  EXPECT_GE(ScoreOf(HighScores[1]), 0) << HighScores[1];
  EXPECT_EQ(HighScores[2], "old@-1");
  EXPECT_NE(ReadFileText("BRAMBO.INI").find("\r\nNAME1=" + name + "\r\n"), std::string::npos)
      << ReadFileText("BRAMBO.INI");
}

INSTANTIATE_TEST_SUITE_P(Endings, QuitAtNamePromptTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.Name); });

}  // namespace

// The close button at the GAME OVER screen, before the hall of fame: the
// score goes in under the player's name, without a prompt, and the program
// leaves in order.
using QuitAtGameOverTest = GameFilesTest;

TEST_F(QuitAtGameOverTest, CloseButtonKeepsTheScore) {
  for (int i = 1; i <= 10; ++i) HighScores[i] = "old@-1";
  WriteHighScores();
  GameScript script{"", true};
  script.AtGameOver = [] {
    // GAME OVER is on the screen once the player is marked out of the game.
    HeadlessEveryFrame([closed = false]() mutable {
      if (closed || PlayerLives[1] != 255) return;
      closed = true;
      HeadlessCloseWindow();
    });
  };
  const ProgramRun run = RunWholeGame(script);
  ASSERT_TRUE(run.ExitedWith0()) << run.Describe();
  EXPECT_TRUE(run.EndsWithExitText()) << run.Describe();
  EXPECT_TRUE(run.GameOver) << run.Describe();
  ReadHighScores();
  EXPECT_EQ(HighScores[1].substr(0, 9), "PLAYER 1@") << HighScores[1];
  EXPECT_GE(ScoreOf(HighScores[1]), 0) << HighScores[1];
  EXPECT_EQ(HighScores[2], "old@-1");
}
