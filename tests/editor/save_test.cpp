#include <filesystem>
#include <memory>

#include "host/headless/headless.h"
#include "leveledit/editor.h"
#include "tests/editor/editor_fixture.h"

using SaveTest = EditorTest;

static std::vector<uint8_t> MessageField() { return ScreenArea(60, 160, 259, 14); }

// A save that cannot reach the file says so in the message field until the
// next key, and the edit stays in the grid: the next save, once the cause
// is gone, writes it.
TEST_F(SaveTest, FailedSaveIsShownAndTheEditKept) {
  const struct {
    const char* Cause;
    bool DiskFull;  // else the level file is gone (a disk taken out)
  } cases[] = {{"disk full", true}, {"level file gone", false}};
  const std::vector<uint8_t> before = ReadFileBytes(LevelFileName);
  const BerryCell painted{5, 0, StatusIncExp, 3};
  for (const auto& c : cases) {
    HeadlessReset();
    WriteFileBytes(LevelFileName, before);
    StartEditor();
    const std::vector<uint8_t> failed = TextsOnBlack(60, 160, 259, 14, {{60, 160, "SAVE FAILED"}});
    EditGrid[4][6] = painted;
    {
      std::unique_ptr<DiskFull> full(c.DiskFull ? new DiskFull(1000) : nullptr);
      if (!c.DiskFull) std::filesystem::remove(LevelFileName);
      HeadlessType("S");
      EditorMainLoopPass();
    }
    EXPECT_EQ(MessageField(), failed) << c.Cause;
    EXPECT_TRUE(SameCell(EditGrid[4][6], painted)) << c.Cause;
    EXPECT_EQ(ReadFileBytes(LevelFileName), c.DiskFull ? before : std::vector<uint8_t>()) << c.Cause;
    EXPECT_FALSE(std::filesystem::exists(LevelTempFileName)) << c.Cause;

    if (!c.DiskFull) WriteFileBytes(LevelFileName, before);
    HeadlessType("3");
    EditorMainLoopPass();
    EXPECT_EQ(MessageField(), std::vector<uint8_t>(259 * 14, 0)) << c.Cause;
    HeadlessType("S");
    EditorMainLoopPass();
    EXPECT_EQ(MessageField(), std::vector<uint8_t>(259 * 14, 0)) << c.Cause;
    const std::vector<uint8_t> after = ReadFileBytes(LevelFileName);
    const size_t cell = CellOffset(21, 4, 6);
    ASSERT_EQ(after.size(), before.size()) << c.Cause;
    EXPECT_EQ(after[cell], painted.Kind) << c.Cause;
    EXPECT_EQ(after[cell + 1], painted.Status) << c.Cause;
    EXPECT_EQ(after[cell + 2], painted.Hits) << c.Cause;
  }
}
