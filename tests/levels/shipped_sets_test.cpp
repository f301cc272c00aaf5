// The second level set we ship, ENCORE: the text, the built
// levels/ENCORE.DAT, the passwords the game gives the set, and the checks
// the level maker runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/data/passwords.h"
#include "tests/support/test_support.h"
#include "tools/levels/leveltext.h"

namespace {

TEST(ShippedSetsTest, EncoreIsTwentyLevelsWithTheSetsPasswordsAndEveryMechanic) {
  std::vector<LevelText> levels;
  std::string error;
  ASSERT_TRUE(ParseLevelText(ReadFileText(ENCORE_TEXT), levels, error)) << error;
  ASSERT_EQ(levels.size(), 20u);
  EXPECT_EQ(ReadFileBytes(PlayDir() + "/levels/ENCORE.DAT"), CompileLevels(levels));
  bool used[4] = {};
  for (const LevelText& level : levels) {
    EXPECT_EQ(level.Password, SetPassword("ENCORE", level.Number)) << "level " << level.Number;
    EXPECT_FALSE(level.Name.empty()) << "level " << level.Number;
    for (const auto& column : level.Cells)
      for (const BerryCell& cell : column) {
        if (cell.Kind == 0) continue;
        used[cell.Status & 3] = true;
        if (cell.Status == StatusDecExp || cell.Status == StatusIncExp) {
          EXPECT_LE(cell.Hits, 19);
        }
      }
  }
  for (int status = 0; status < 4; ++status) EXPECT_TRUE(used[status]) << "status " << status;
  // What leveltool check finds: berries that cannot count or be reached, walls that do not look it.
  std::FILE* pipe = popen((std::string(LEVELTOOL) + " check " + ENCORE_TEXT + " 2>&1").c_str(), "r");
  std::string said;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) said += buffer;
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << said;
  EXPECT_EQ(said, "");
}

}  // namespace
