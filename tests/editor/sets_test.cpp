// The editor on a level set of levels/: a new set starts as a copy of the
// shipped levels, all editable, and a save writes that set only.
#include <filesystem>

#include "host/headless/headless.h"
#include "leveledit/editor.h"
#include "pc/level_set.h"
#include "tests/editor/editor_fixture.h"

using EditorSetsTest = EditorTest;

TEST_F(EditorSetsTest, ANewSetIsACopyOfTheShippedLevelsAndASaveWritesItOnly) {
  std::string error;
  ASSERT_TRUE(UseLevelSet("MINE", true, error)) << error;
  StartEditor();
  EXPECT_EQ(FirstEditableLevel, 1) << "no protection in a set";
  // Level 3, protected in the shipped set, becomes a copy of level 30.
  LoadByDialog("30");
  HeadlessType("C");
  EditorMainLoopPass();
  LoadByDialog("3");
  ASSERT_TRUE(GridIsFixtureLevel(3));
  HeadlessType("PS");
  Passes(2);
  std::vector<uint8_t> expected = LevelFileFixture();
  std::copy(expected.begin() + long(CellOffset(30, 0, 0)),
            expected.begin() + long(CellOffset(30, 0, 0) + LevelCellBytes),
            expected.begin() + long(CellOffset(3, 0, 0)));
  EXPECT_EQ(ReadFileBytes("levels/MINE.DAT"), expected);
  EXPECT_EQ(ReadFileBytes(LevelFileName), LevelFileFixture());
  EXPECT_FALSE(std::filesystem::exists("levels/BRM2.DAT"));
  // The shipped set keeps its first twenty.
  CurrentLevelSet = LevelSet();
  StartEditor();
  EXPECT_EQ(FirstEditableLevel, 21);
}

TEST_F(EditorSetsTest, AShortSetGrowsOnlyToTheLevelSaved) {
  const std::vector<uint8_t> fixture = LevelFileFixture();
  std::filesystem::create_directory("levels");
  WriteFileBytes("levels/SHORT.DAT", std::vector<uint8_t>(fixture.begin(), fixture.begin() + 541 * 20));
  std::string error;
  ASSERT_TRUE(UseLevelSet("SHORT", false, error));
  StartEditor();
  LoadByDialog("25");
  HeadlessType("S");
  Passes(1);
  const std::vector<uint8_t> saved = ReadFileBytes("levels/SHORT.DAT");
  ASSERT_EQ(saved.size(), 541u * 25);
  EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 541 * 20, fixture.begin()));
}
