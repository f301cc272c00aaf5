// The one look of walls: the check of a grid and leveltool check.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tools/levels/leveltext.h"
#include "tools/levels/walls.h"

namespace {

// Puts one cell in an otherwise empty grid and compares the fault text. For berries that change
// with hits, the check has to follow the kind through each hit before the one that bursts it.
TEST(WallLookTest, OnlyWallsEverShowTheWallsLook) {
  struct Case {
    const char* What;
    BerryCell Cell;
    const char* Fault;  // nullptr: none
  };
  // Counting down goes from 1 round to 11. Kind 3 with 3 hits shows 2, then 1, then bursts, which
  // is fine; with 4 hits it shows 2, 1, 11, a fault after 3 hits. Counting up from 1 with 10 hits
  // ends at 10, and an eleventh hit would let it show 11.
  const Case cases[] = {
      {"grey wall", {11, 0, StatusPerm, 0}, nullptr},
      {"empty cell", {0, 0, StatusPerm, 0}, nullptr},
      {"wall of another kind", {7, 0, StatusPerm, 0}, "wall of kind 7, not 11"},
      {"grey berry", {11, 0, StatusExplode, 0}, "berry that is no wall has the look of a wall"},
      {"grey tough berry", {11, 0, StatusIncExp, 3}, "berry that is no wall has the look of a wall"},
      {"counting down from 1 past 11", {1, 0, StatusDecExp, 2}, "berry takes the look of a wall after 1 hit"},
      {"counting down from 1, bursts at once", {1, 0, StatusDecExp, 1}, nullptr},
      {"counting down from 3 to 1", {3, 0, StatusDecExp, 3}, nullptr},
      {"counting down from 3 to 11", {3, 0, StatusDecExp, 4}, "berry takes the look of a wall after 3 hits"},
      {"counting down from 10 to 1", {10, 0, StatusDecExp, 10}, nullptr},
      {"counting up from 10 to 11", {10, 0, StatusIncExp, 2}, "berry takes the look of a wall after 1 hit"},
      {"counting up from 10, no hits", {10, 0, StatusIncExp, 0}, nullptr},
      {"counting up from 1 to 10", {1, 0, StatusIncExp, 10}, nullptr},
      {"counting up from 1 to 11", {1, 0, StatusIncExp, 11}, "berry takes the look of a wall after 10 hits"},
      {"counting up above the colours", {12, 0, StatusIncExp, 255}, nullptr},
  };
  for (const Case& c : cases) {
    Grid grid = {};
    // Column and row differ, so a fault that swaps them is noticed.
    grid[4][2] = c.Cell;
    const std::vector<LookFault> faults = WallLookFaults(grid);
    if (!c.Fault) {
      // The message is built only when the check fails, so faults[0] exists whenever it is read.
      EXPECT_TRUE(faults.empty()) << c.What << ": " << faults[0].What;
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << c.What;
    EXPECT_EQ(faults[0].Column, 4) << c.What;
    EXPECT_EQ(faults[0].Row, 2) << c.What;
    EXPECT_EQ(faults[0].What, c.Fault) << c.What;
  }
}

class LevelToolCheckTest : public HeadlessTest {
 protected:
  // leveltool check on these levels: its exit status and what it says.
  int Check(const std::vector<LevelText>& levels, std::string& said) {
    WriteFileText("levels.txt", WriteLevelText(levels));
    // Standard error joins standard output in the pipe, so said holds both.
    std::FILE* pipe = popen((std::string(LEVELTOOL) + " check levels.txt 2>&1").c_str(), "r");
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
    // pclose waits for the tool and gives its wait status, from which the exit code is taken.
    // Output is appended to said, so a caller that reuses the string clears it first.
    return WEXITSTATUS(pclose(pipe));
  }
  // A level the check accepts: one berry that can be reached round the single wall below it, and
  // no password.
  static LevelText Level(int number) {
    LevelText level;
    level.Number = number;
    level.Password = NoPassword;
    level.Cells[8][4] = {3, 0, StatusExplode, 0};
    level.Cells[8][5] = {WallKind, 0, StatusPerm, 0};
    return level;
  }
};

TEST_F(LevelToolCheckTest, ReportsEveryCellThatBreaksTheRuleOfWalls) {
  std::vector<LevelText> levels = {Level(1), Level(2)};
  std::string said;
  EXPECT_EQ(Check(levels, said), 0) << said;
  EXPECT_EQ(said, "");

  levels[1].Cells[0][9] = {7, 0, StatusPerm, 0};
  levels[1].Cells[3][0] = {WallKind, 0, StatusExplode, 0};
  levels[1].Cells[5][0] = {1, 0, StatusDecExp, 3};
  said.clear();
  EXPECT_EQ(Check(levels, said), 1);
  // Faults come row by row and by column within a row, not in the order the cells were set above,
  // so column 0 of row 9 is last.
  EXPECT_EQ(said,
            "level 2: column 3, row 0: berry that is no wall has the look of a wall\n"
            "level 2: column 5, row 0: berry takes the look of a wall after 1 hit\n"
            "level 2: column 0, row 9: wall of kind 7, not 11\n");
}

}  // namespace
