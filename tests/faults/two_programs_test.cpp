// Several games in one data folder at once: each saves its hall of fame
// and its settings while the others do, and nothing is lost or refused.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "game/data/highscores.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/front/front.h"
#include "host/headless/headless.h"
#include "tests/faults/program_run.h"

using TwoProgramsTest = GameFilesTest;

namespace {

constexpr int Games = 6;

// Runs 'game' in Games children that all start together once each has
// done 'ready'; true when every child ended with exit code 0.
bool RunTogether(const std::function<void(int)>& ready, const std::function<bool(int)>& game) {
  int go[2];
  if (pipe(go) != 0) return false;
  std::vector<pid_t> children;
  for (int n = 1; n <= Games; ++n) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      close(go[1]);
      ready(n);
      char byte;
      if (read(go[0], &byte, 1) != 0) _exit(3);  // the start: the pipe closes
      _exit(game(n) ? 0 : 1);
    }
    children.push_back(child);
  }
  close(go[0]);
  usleep(200000);
  close(go[1]);
  bool all = true;
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    all = all && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return all;
}

bool SaidNothing() {
  const auto& lines = HeadlessTextOutput();
  return std::none_of(lines.begin(), lines.end(), [](const std::string& line) { return line.find("Cannot") == 0; });
}

}  // namespace

// Every game read the table before any wrote it; each game's entry is
// there at the end.
TEST_F(TwoProgramsTest, EveryGamesHallOfFameEntryIsKept) {
  ASSERT_TRUE(RunTogether([](int) { ReadHighScores(); },
                          [](int n) {
                            PlayerNames[1] = "game" + std::to_string(n);
                            PlayerScore[1] = 20000 + n;
                            EnterHallOfFame(1);
                            return SaidNothing();
                          }));
  ReadHighScores();
  for (int n = 1; n <= Games; ++n)
    EXPECT_EQ(HighScores[Games + 1 - n], "game" + std::to_string(n) + "@" + std::to_string(20000 + n));
  EXPECT_EQ(HighScores[Games + 1], "pib@10000");
}

TEST_F(TwoProgramsTest, SettingsSavedAtOnceAreNeverRefused) {
  ASSERT_TRUE(RunTogether([](int) { ReadSettings(); },
                          [](int n) {
                            PlayerNames[1] = "game" + std::to_string(n);
                            for (int i = 0; i < 40; ++i) WriteSettings();
                            return SaidNothing();
                          }));
  ReadSettings();
  EXPECT_EQ(PlayerNames[1].rfind("game", 0), 0u) << PlayerNames[1];
}
