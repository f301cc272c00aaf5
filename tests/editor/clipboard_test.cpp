/*
 * Drives copy, empty, paste and save through typed keys and checks EditGrid or the level file
 * afterwards. Each typed command gets its own main-loop pass. The clipboard outlives a test, so
 * the fixture clears it before each one.
 */
#include "host/headless/headless.h"
#include "leveledit/editor.h"
#include "pc/dos.h"
#include "tests/editor/editor_fixture.h"

using ClipboardTest = EditorTest;

static bool GridIsEmpty() {
  for (int column = 0; column < GridColumns; ++column)
    for (int row = 0; row < GridRows; ++row)
      if (!SameCell(EditGrid[column][row], BerryCell{0, 0, 0, 0})) return false;
  return true;
}

TEST_F(ClipboardTest, PasteRightAfterStartEmptiesTheGrid) {
  StartEditor();
  HeadlessType("p");
  EditorMainLoopPass();
  EXPECT_TRUE(GridIsEmpty());
}

TEST_F(ClipboardTest, EmptiedClipboardPastesNothing) {
  StartEditor();
  // The copy comes first so that the clipboard holds level 21; otherwise the paste would give an
  // empty grid even if x did nothing.
  HeadlessType("Cxp");
  Passes(3);
  EXPECT_TRUE(GridIsEmpty());
}

// Copy, load another level, paste and save duplicates a level; the rest of
// the file, header bytes included, stays as it was. Letters work in
// either case.
TEST_F(ClipboardTest, CopyLoadPasteSaveDuplicatesALevel) {
  for (const char* keys : {"CLPS", "clps"}) {
    HeadlessReset();
    WriteFileBytes(LevelFileName, LevelFileFixture());
    StartEditor();
    LoadByDialog("30");
    HeadlessType(std::string(1, keys[0]));
    EditorMainLoopPass();
    LoadByDialog("31", keys[1]);
    ASSERT_TRUE(GridIsFixtureLevel(31)) << keys;
    HeadlessType(std::string(keys + 2));
    Passes(2);
    std::vector<uint8_t> expected = LevelFileFixture();
    const size_t level30 = CellOffset(30, 0, 0), level31 = CellOffset(31, 0, 0);
    // CellOffset points past the header byte, so level 31 keeps its own header and takes only the
    // cells.
    std::copy(expected.begin() + long(level30), expected.begin() + long(level30) + LevelCellBytes,
              expected.begin() + long(level31));
    EXPECT_EQ(ReadFileBytes(LevelFileName), expected) << keys;
    EXPECT_FALSE(DosFileExists(LevelTempFileName));
  }
}
