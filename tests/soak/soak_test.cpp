// The short soak: whole games played by the autopilot, between them every
// player count from 1 to 8, every speed, start levels across the file and
// a run past level 80, with the invariants checked after every retrace.
#include <cstdio>
#include <filesystem>

#include "game/data/players.h"
#include "game/data/settings.h"
#include "tests/soak/soakgame.h"
#include "tests/support/test_support.h"

struct SoakCase {
  uint8_t Players, Speed, StartLevel;
  bool Named;
  int NukePercent;
  bool CheatGadgets;
  uint64_t GiveUpAfter;  // play frames of each player
};

static void PrintTo(const SoakCase& c, std::ostream* os) {
  *os << int(c.Players) << " players, speed " << int(c.Speed) << ", level " << int(c.StartLevel);
}

class SoakTest : public HeadlessTest, public ::testing::WithParamInterface<SoakCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::filesystem::copy_file(PlayDir() + "/BRAMBO.DAT", "BRAMBO.DAT");
  }
};

TEST_P(SoakTest, AWholeGameKeepsEveryInvariant) {
  const SoakCase& c = GetParam();
  SoakGame game;
  game.Players = c.Players;
  game.Speed = c.Speed;
  game.StartLevel = c.StartLevel;
  game.Named = c.Named;
  game.Style.Seed = 1000u + c.Players * 10u + c.Speed;
  game.Style.NukePercent = c.NukePercent;
  game.Style.CheatGadgets = c.CheatGadgets;
  game.Style.GiveUpAfter = c.GiveUpAfter;
  game.Style.QuitAfter = 3 * c.GiveUpAfter * c.Players;
  const SoakResult result = PlaySoakGame(game);
  std::printf("%s: %s\n", Describe(game).c_str(), Summary(result).c_str());

  for (const std::string& fault : result.Faults) ADD_FAILURE() << fault;
  EXPECT_EQ(result.FaultCount, result.Faults.size()) << "more faults than kept";
  // The game ends by the last life lost, the hall of fame answered.
  EXPECT_FALSE(result.Counts.Quit);
  int best = 1;
  for (int p = 1; p <= c.Players; ++p) {
    EXPECT_EQ(PlayerLives[p], 255) << "player " << p;
    if (PlayerScore[p] > PlayerScore[best]) best = p;
  }
  // The best score beats the default table: an unnamed player was asked.
  if (!c.Named) {
    EXPECT_NE(PlayerNames[best], "PLAYER " + std::to_string(best));
  }
  EXPECT_GE(result.Counts.Levels, c.Players);
  EXPECT_GT(result.Counts.Launches, 0u);
  if (c.NukePercent == 0) {
    EXPECT_GT(result.Counts.Completed, 0u) << "the pilot cleared no level";
  }
}

// The seed and the input decide everything: the same game played twice ends
// in the same state, and another seed does not.
TEST_F(SoakTest, TheSameSeedPlaysTheSameGame) {
  SoakGame game;
  game.Players = 2;
  game.Speed = 3;
  game.Style.Seed = 77;
  game.Style.GiveUpAfter = 8000;
  const SoakResult first = PlaySoakGame(game);
  std::filesystem::remove("BRAMBO.HI");
  const SoakResult second = PlaySoakGame(game);
  EXPECT_EQ(first.Retraces, second.Retraces);
  EXPECT_EQ(first.Digest, second.Digest);
  std::filesystem::remove("BRAMBO.HI");
  game.Style.Seed = 78;
  EXPECT_NE(PlaySoakGame(game).Digest, first.Digest);
}

// Every speed, every player count but 7 (the long soak has them all),
// named players and players asked for their names, and starts close to
// level 80 with most levels there skipped by the bomb, so that the game
// goes on past it.
INSTANTIATE_TEST_SUITE_P(
    Games, SoakTest,
    ::testing::Values(SoakCase{1, 1, 1, false, 0, false, 600000}, SoakCase{2, 4, 30, true, 0, true, 200000},
                      SoakCase{3, 7, 74, false, 90, false, 50000}, SoakCase{8, 2, 45, false, 20, true, 25000},
                      SoakCase{5, 5, 79, true, 60, false, 30000}, SoakCase{4, 3, 12, false, 0, true, 75000},
                      SoakCase{6, 6, 60, true, 30, true, 25000}));
