/*
 * Drives the level editor through the headless mouse: a test places the pointer, sets the buttons,
 * runs a pass of the main loop and compares EditGrid and the read-out strip with what it expects.
 * Cells are 14 pixels square and the grid starts at (66, 1), so most positions are written as that
 * origin plus 14 times the cell plus a few pixels. Cells that were not painted must still match
 * FixtureCell for level 21.
 */
#include "gfx/gfx.h"
#include "host/headless/headless.h"
#include "leveledit/editor.h"
#include "tests/editor/editor_fixture.h"

using CellsTest = EditorTest;

static bool ReadOutBlank() { return ScreenArea(0, 184, 146, 16) == std::vector<uint8_t>(146 * 16, 0); }

static void ClickAt(int x, int y, bool left, bool right) {
  // The mouse's horizontal range is twice the screen's, so screen x 80 is sent as 160.
  HeadlessMouseTo(2 * x, y);
  HeadlessButton(0, left);
  HeadlessButton(1, right);
  EditorMainLoopPass();
  // Released after the pass without running another, so the editor handles the click with the
  // buttons down just once.
  HeadlessButton(0, false);
  HeadlessButton(1, false);
}

// What one click writes, and where: right of or below the grid paints its
// last column or row, without a read-out.
TEST_F(CellsTest, ClicksPaintOneCell) {
  // Screen (80, 20) is column (80 - 66) / 14 = 1 and row (20 - 1) / 14 = 1. At x 319 the division
  // gives 18, held to column 17; at y 170 it gives 12, held to row 9. The right button writes kind
  // 0 and wins when both are down, while status and hits are stored either way.
  const struct {
    int X, Y;
    bool Left, Right;
    uint8_t Kind, Status, Hits;
    int Column, Row;
    BerryCell Cell;
    bool ReadOut;
  } cases[] = {
      {80, 20, true, false, 5, 2, 7, 1, 1, {5, 0, 2, 7}, true},
      {80, 20, false, true, 5, 3, 5, 1, 1, {0, 0, 3, 5}, true},
      {80, 20, true, true, 5, 1, 9, 1, 1, {0, 0, 1, 9}, true},
      {80, 20, true, false, 0, 2, 4, 1, 1, {0, 0, 2, 4}, true},
      {319, 100, true, false, 3, 0, 1, 17, 7, {3, 0, 0, 1}, false},
      {200, 170, true, false, 11, 3, 19, 9, 9, {11, 0, 3, 19}, false},
      {55, 45, true, false, 2, 1, 1, 0, 3, {2, 0, 1, 1}, true},
      {317, 0, true, false, 4, 1, 1, 17, 0, {4, 0, 1, 1}, true},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh level, so the whole grid can be checked for stray writes.
    HeadlessReset();
    StartEditor();
    SelectedKind = c.Kind;
    SelectedStatus = c.Status;
    SelectedHits = c.Hits;
    ClickAt(c.X, c.Y, c.Left, c.Right);
    const std::string where = "(" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ")";
    for (int column = 0; column < GridColumns; ++column) {
      for (int row = 0; row < GridRows; ++row) {
        const bool clicked = column == c.Column && row == c.Row;
        EXPECT_TRUE(SameCell(EditGrid[column][row], clicked ? c.Cell : FixtureCell(21, column, row)))
            << where << " cell " << column << ", " << row;
      }
    }
    EXPECT_EQ(ReadOutBlank(), !c.ReadOut) << where;
  }
}

// A tap (press and release between two passes) paints or erases like a click.
TEST_F(CellsTest, ATapInsideOneFramePaints) {
  StartEditor();
  SelectedKind = 6;
  // The right button follows on the same cell, so it has to erase the 6 just painted.
  for (const int button : {0, 1}) {
    HeadlessMouseTo(2 * (66 + 14 * 5 + 3), 1 + 14 * 2 + 3);
    HeadlessButton(button, true);
    HeadlessButton(button, false);
    EditorMainLoopPass();
    EXPECT_EQ(EditGrid[5][2].Kind, button == 0 ? 6 : 0) << "button " << button;
  }
}

// An erased cell keeps the selected status and hits, and they are saved.
TEST_F(CellsTest, RightClickSavesStatusAndHits) {
  StartEditor();
  SelectedStatus = 3;
  SelectedHits = 5;
  ClickAt(66 + 14 * 4 + 3, 1 + 14 * 6 + 3, false, true);
  EditorSaveLevel(CurrentLevel);
  const std::vector<uint8_t> bytes = ReadFileBytes(LevelFileName);
  // In the file the cell's kind, status and hits lie next to each other; the second field of
  // BerryCell does not come between them.
  const size_t at = CellOffset(21, 4, 6);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(at), bytes.begin() + long(at) + 3),
            (std::vector<uint8_t>{0, 3, 5}));
}

// Holding a button while moving paints every cell passed over; the read-out
// shows a cell as it was before the click of the same frame.
TEST_F(CellsTest, HeldButtonPaintsATrail) {
  StartEditor();
  // Differs from the selection in kind and hits, so the read-out tells the old cell from the
  // painted one.
  EditGrid[2][2] = BerryCell{0, 0, 2, 6};
  SelectedKind = 7;
  SelectedStatus = 2;
  SelectedHits = 3;
  HeadlessMouseTo(2 * 100, 35);
  HeadlessButton(0, true);
  EditorMainLoopPass();
  EXPECT_EQ(
      ScreenArea(0, 184, 146, 16),
      TextsOnBlack(0, 184, 146, 16, {{0, 184, "X-2"}, {23, 184, "Y-2"}, {46, 184, "Type-zero"}, {106, 184, "Hits-z"}}));
  // The button is not pressed again for these cells; the step from (3, 2) to (4, 3) is diagonal.
  const int trail[][2] = {{3, 2}, {4, 3}, {4, 4}};
  for (const auto& cell : trail) {
    HeadlessMouseTo(2 * (66 + 14 * cell[0] + 5), 1 + 14 * cell[1] + 5);
    EditorMainLoopPass();
  }
  // Let go before moving on, so cell (9, 8) must stay as the fixture has it.
  HeadlessButton(0, false);
  HeadlessMouseTo(2 * (66 + 14 * 9), 1 + 14 * 8);
  Passes(2);
  const BerryCell painted{7, 0, 2, 3};
  EXPECT_TRUE(SameCell(EditGrid[2][2], painted));
  for (const auto& cell : trail) EXPECT_TRUE(SameCell(EditGrid[cell[0]][cell[1]], painted));
  EXPECT_TRUE(SameCell(EditGrid[9][8], FixtureCell(21, 9, 8)));
}

TEST_F(CellsTest, ReadOutOfACell) {
  // Kind 0 reads "zero" and "z" whatever the status and hits. Otherwise status 0 to 3 picks the
  // type word, an unknown status such as 9 leaves it empty, and hits show at most two characters,
  // so 255 reads "25".
  const struct {
    BerryCell Cell;
    const char* Type;
    const char* Hits;
  } cases[] = {
      {{0, 0, 1, 5}, "zero", "z"},  {{3, 0, 0, 9}, "perm", "z"},   {{2, 0, 1, 1}, "exp", "1"},
      {{4, 0, 2, 12}, "D-E", "12"}, {{6, 0, 3, 255}, "I-E", "25"}, {{0, 0, 0, 7}, "zero", "z"},
      {{1, 0, 9, 3}, "", "3"},
  };
  StartEditor();
  for (const auto& c : cases) {
    EditGrid[17][9] = c.Cell;
    // The strip is not cleared between cases, so each call must wipe the longer text before it,
    // such as "zero" ahead of the empty type.
    EditorCellInfo(17, 9);
    EXPECT_EQ(ScreenArea(0, 184, 146, 16), TextsOnBlack(0, 184, 146, 16,
                                                        {{0, 184, "X-17"},
                                                         {23, 184, "Y-9"},
                                                         {46, 184, std::string("Type-") + c.Type},
                                                         {106, 184, std::string("Hits-") + c.Hits}}))
        << c.Type << " " << c.Hits;
  }
}

// Left of the grid, x 55 to 65, still reads column 0.
TEST_F(CellsTest, ReadOutLeftOfTheGrid) {
  StartEditor();
  EditGrid[0][3] = BerryCell{2, 0, 1, 1};
  for (int x : {55, 65}) {
    // Cleared so that the second position cannot pass on text left by the first.
    FillBox(0, 184, 146, 16, 0);
    HeadlessMouseTo(2 * x, 1 + 14 * 3 + 6);
    EditorMainLoopPass();
    EXPECT_EQ(
        ScreenArea(0, 184, 146, 16),
        TextsOnBlack(0, 184, 146, 16, {{0, 184, "X-0"}, {23, 184, "Y-3"}, {46, 184, "Type-exp"}, {106, 184, "Hits-1"}}))
        << x;
  }
}
