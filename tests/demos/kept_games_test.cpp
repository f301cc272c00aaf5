// The games kept in demos/: each game's end writes one, named for the time
// and the first player's score; beyond the last 20 the oldest go unless they
// took a hall-of-fame place; the player's own files stay; a folder that
// cannot be written is told of once and nothing else happens.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "pc/demo.h"
#include "pc/demo_keep.h"
#include "pc/machine.h"
#include "shell/autorecord.h"

namespace {

// Plays whole games through the demo calls without a real game behind them. DemoProgramOutcome is
// pointed at TheOutcome, which hands out the shared Next, so a test fills Next before
// DemoGameEnded and then looks at the folder or the text output. The settings test needs none of
// this and only writes a file and asks AutoRecordWanted.
DemoOutcome Next;
DemoOutcome TheOutcome() { return Next; }

std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* folder = opendir(dir.c_str())) {
    // Names with a leading dot are skipped, which also drops "." and "..". A folder that cannot be
    // opened gives an empty list.
    while (const dirent* entry = readdir(folder))
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(folder);
  }
  // readdir promises no order, and the first test relies on the last name.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KeptGames, TheLastTwentyAndEveryHallOfFameGame) {
  char pattern[] = "/tmp/kept-games-XXXXXX";
  const std::string dir = std::string(mkdtemp(pattern)) + "/demos";
  HeadlessReset();
  DemoProgramOutcome = TheOutcome;
  DemoKeepGamesIn(dir);
  DemoStart(DemoProgram::Game, {});
  MachineDeliver();  // a delivery point, as a program passes many before its first game
  // The test needs the folder for its own file; the result is ignored, so one that already exists
  // does no harm.
  mkdir(dir.c_str(), 0755);
  std::ofstream(dir + "/mine.dem") << "the player's own";
  for (int game = 1; game <= 25; ++game) {
    // Starting afresh drops game 3's hall-of-fame entry, which would otherwise mark the later
    // games too.
    Next = DemoOutcome();
    // The score identifies the game: game 6 scores 1006.
    Next.Players = {{"ANN", 1000 + game, 3, 0}, {"BOB", 7, 1, 0}};
    if (game == 3) Next.HallOfFame = {{4, "ANN", 1003}};
    DemoGameStarting();
    DemoGameEnded();
  }
  const std::vector<std::string> kept = Files(dir);
  ASSERT_EQ(kept.size(), 22u);  // games 6 to 25, game 3, mine.dem
  EXPECT_EQ(kept.back(), "mine.dem");
  std::vector<int> scores;
  for (const std::string& name : kept) {
    DemoOutcome outcome;
    if (name == "mine.dem") continue;
    ASSERT_TRUE(DemoFileOutcome(dir + "/" + name, outcome)) << name;
    ASSERT_EQ(outcome.Players.size(), 2u);
    // Ten characters, an underscore and four more come before the score part, so it starts at 10 +
    // 1 + 4 = 15.
    EXPECT_EQ(name.find("_P1-" + std::to_string(outcome.Players[0].Score)), 15u) << name;
    EXPECT_EQ(name[4], '-');
    EXPECT_EQ(name[10], '_');
    EXPECT_EQ(outcome.Players[1].Name, "BOB");
    scores.push_back(outcome.Players[0].Score);
  }
  // Compared by score, so the order of the file names does not matter.
  std::sort(scores.begin(), scores.end());
  std::vector<int> expected = {1003};
  for (int game = 6; game <= 25; ++game) expected.push_back(1000 + game);
  EXPECT_EQ(scores, expected);
  DemoFinish(0);
  std::filesystem::remove_all(std::filesystem::path(dir).parent_path());
}

TEST(KeptGames, TheSettingLineTurnsThemOff) {
  char pattern[] = "/tmp/kept-config-XXXXXX";
  const std::string config = mkdtemp(pattern);
  // Set before the first question, so that the settings of whoever runs the test are not read.
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_TRUE(AutoRecordWanted());  // no file
  mkdir((config + "/bramboberry").c_str(), 0755);
  const struct {
    const char* Text;
    // Spaces, a trailing comment and a carriage return are tolerated, the last setting wins, and
    // an unknown value leaves recording on.
    bool Wanted;
  } cases[] = {{"autorecord = off\n", false},
               {"  autorecord=off  # not today\r\n", false},
               {"autorecord = off\nautorecord = on\n", true},
               {"# autorecord = off\n", true},
               {"autorecord = maybe\n", true}};
  for (const auto& c : cases) {
    // The temporary stream truncates the old text and closes at the end of the statement, so the
    // next line reads the complete new file.
    std::ofstream(config + "/bramboberry/demos.txt") << c.Text;
    EXPECT_EQ(AutoRecordWanted(), c.Wanted) << c.Text;
  }
  unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(config);
}

TEST(KeptGames, AFolderThatCannotBeWrittenIsToldOfOnce) {
  HeadlessReset();
  DemoProgramOutcome = TheOutcome;
  Next = DemoOutcome();
  // Linux lets nobody create folders under /proc, not even root.
  DemoKeepGamesIn("/proc/no-such-folder/demos");
  DemoStart(DemoProgram::Game, {});
  for (int game = 1; game <= 3; ++game) {
    DemoGameStarting();
    DemoGameEnded();
  }
  const std::vector<std::string>& text = HeadlessTextOutput();
  // The whole output is compared, so a second message from game 2 or 3 would fail.
  EXPECT_EQ(text,
            std::vector<std::string>{"Cannot write into /proc/no-such-folder/demos: the games played are not kept."});
  DemoFinish(0);
}

}  // namespace
