// The 80 levels we ship: the text, the built BRAMBO.DAT and the passwords.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/data/passwords.h"
#include "tests/support/test_support.h"
#include "tools/levels/leveltext.h"
#include "tools/levels/reach.h"
#include "tools/levels/walls.h"

namespace {

class ShippedLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Text = ReadFileText(LEVEL_TEXT);
    std::string error;
    ASSERT_TRUE(ParseLevelText(Text, Levels, error)) << error;
    ASSERT_EQ(Levels.size(), size_t(LevelCount));
  }
  std::string Text;
  std::vector<LevelText> Levels;
};

TEST_F(ShippedLevelsTest, TextAndLevelFileRoundTrip) {
  const std::vector<uint8_t> file = CompileLevels(Levels);
  EXPECT_EQ(file.size(), size_t(LevelCount) * LevelRecordSize);
  EXPECT_EQ(ReadFileBytes(PlayDir() + "/BRAMBO.DAT"), file);
  std::vector<LevelText> back;
  std::string error;
  ASSERT_TRUE(DecompileLevels(file, Levels, back, error)) << error;
  EXPECT_EQ(WriteLevelText(back), Text);
}

TEST_F(ShippedLevelsTest, EveryBerryCountsAndCanBeReached) {
  for (const LevelText& level : Levels) {
    EXPECT_GT(CountBerries(level.Cells), 0) << "level " << level.Number;
    for (const auto& [column, row] : SealedBerries(level.Cells))
      ADD_FAILURE() << "level " << level.Number << ": berry at column " << column << ", row " << row << " sealed off";
  }
}

TEST_F(ShippedLevelsTest, WallsLookLikeWallsAndNothingElseDoes) {
  for (const LevelText& level : Levels)
    for (const LookFault& fault : WallLookFaults(level.Cells))
      ADD_FAILURE() << "level " << level.Number << ", column " << fault.Column << ", row " << fault.Row << ": "
                    << fault.What;
}

// Kinds 1..11 only, the statuses' hits in reach of a player, and a first
// level without walls or tough berries.
TEST_F(ShippedLevelsTest, CellsStayWithinWhatTheGameShows) {
  for (const LevelText& level : Levels) {
    EXPECT_EQ(level.Header, 0) << "level " << level.Number;
    for (const auto& column : level.Cells)
      for (const BerryCell& cell : column) {
        if (cell.Kind == 0) continue;
        EXPECT_LE(cell.Kind, 11) << "level " << level.Number;
        EXPECT_LE(cell.Status, StatusIncExp) << "level " << level.Number;
        if (cell.Status == StatusDecExp || cell.Status == StatusIncExp) {
          EXPECT_GE(cell.Hits, 2) << "level " << level.Number;
          EXPECT_LE(cell.Hits, 19) << "level " << level.Number;
        }
        if (level.Number == 1) {
          EXPECT_EQ(cell.Status, StatusExplode);
        }
      }
  }
}

// The first levels bring one new thing at a time, each shown plainly on
// its first level (a few of them) before later levels build on it: berries
// that count down on level 3, berries that count up on level 4, walls on
// level 6.
TEST_F(ShippedLevelsTest, FirstLevelsBringOneNewThingAtATime) {
  for (const auto& [status, level] : {std::pair{StatusDecExp, 3}, {StatusIncExp, 4}, {StatusPerm, 6}}) {
    int first = 0, there = 0;
    for (const LevelText& text : Levels)
      for (const auto& column : text.Cells)
        for (const BerryCell& cell : column)
          if (cell.Kind != 0 && cell.Status == status) {
            if (first == 0) first = text.Number;
            there += text.Number == first;
          }
    EXPECT_EQ(first, level) << "status " << int(status);
    EXPECT_LE(there, 10) << "status " << int(status) << " on level " << first;
  }
}

TEST_F(ShippedLevelsTest, PasswordsAreTheGamesTable) {
  std::set<std::string> seen;
  for (int level = 1; level <= LevelCount; ++level) {
    const std::string password = LevelPasswords[level];
    EXPECT_EQ(password, Levels[size_t(level - 1)].Password);
    EXPECT_EQ(password.size(), 8u);
    EXPECT_EQ(password.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << password;
    EXPECT_NE(password, MasterCode);
    EXPECT_TRUE(seen.insert(password).second) << password << " twice";
  }
  EXPECT_STREQ(MasterCode, "PLANKWOBBLE");
  EXPECT_FALSE(CheatMode);
}

}  // namespace
