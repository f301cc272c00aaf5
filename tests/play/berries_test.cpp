/*
 * Checks what a hit does to the berry grid, from the single cell to the picture. HitCell changes a
 * cell or empties it, and a release also updates the score, the count of berries left, the falling
 * table and the sound effects. HitBerriesAtQuib finds the cells to hit from a pixel position, and
 * DrawCell and RedrawCellsAround put cells on the screen. These share global state, so the tests
 * that loop over cases reset what the last case left. The cells lie 14 pixels apart from x 66, y
 * 1.
 */
#include <cstring>

#include "game/play/berries.h"
#include "game/play/falling.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "pc/controls.h"
#include "pc/machine.h"
#include "pc/vga.h"
#include "tests/play/play_fixture.h"

using BerriesTest = PlayTest;

// The part of a cell that the hit tables compare: {11, 2, 2} is kind 11, status 2 and two hits
// left.
struct CellState {
  uint8_t Kind, Status, Hits;
};

TEST_F(BerriesTest, HitsByStatus) {
  struct Case {
    const char* name;
    CellState start;
    uint8_t gadget;
    bool silent;
    std::vector<CellState> afterHits;  // the cell after each hit before the last
    int16_t fallingKind;               // what the last hit releases, 0 for nothing
    std::vector<uint8_t> effects;      // of all hits
  };
  // Kinds run in a ring of 1 to 11 here, so DEC-EXP takes 1 to 11 and INC-EXP takes 11 to 1. The
  // last hit releases the kind the cell has by then, without another step: 10 falls as 26 and 1 as
  // 17, while 11 and 22 both fall as 24. A gadget falls as its own number instead. A count of 0
  // releases at the first hit, just like 1. Effect 1 sounds for each counted hit and 4 for a
  // release; a silent hit leaves only 13 at the release.
  const Case cases[] = {
      {"DEC-EXP 1 x3", {1, StatusDecExp, 3}, 0, false, {{11, 2, 2}, {10, 2, 1}}, 26, {1, 1, 1, 4}},
      {"INC-EXP 11 x2", {11, StatusIncExp, 2}, 0, false, {{1, 3, 1}}, 17, {1, 1, 4}},
      {"INC-EXP 5 x1", {5, StatusIncExp, 1}, 0, false, {}, 21, {1, 4}},
      {"DEC-EXP 5 x0", {5, StatusDecExp, 0}, 0, false, {}, 21, {1, 4}},
      {"EXPLODE 3", {3, StatusExplode, 0}, 0, false, {}, 19, {4}},
      {"EXPLODE 11", {11, StatusExplode, 0}, 0, false, {}, 24, {4}},
      {"EXPLODE 22", {22, StatusExplode, 0}, 0, false, {}, 24, {4}},
      {"gadget", {7, StatusExplode, 0}, 6, false, {}, 6, {4}},
      {"fizz", {5, StatusDecExp, 2}, 0, true, {{4, 2, 1}}, 20, {13}},
  };
  for (const Case& c : cases) {
    std::memset(LevelGrid, 0, sizeof LevelGrid);
    FallingCount = 0;
    Score = 0;
    BerriesLeft = 100;
    Effects.clear();
    SetCell(LevelGrid, 4, 9, c.start.Kind, c.start.Status, c.start.Hits, c.gadget);
    // Any value but 0 would do: it shows that a hit which only changes the berry resets the count
    // too. It is set again before the last hit for the same reason.
    BananaHitsSinceBerry = 7;
    for (const CellState& after : c.afterHits) {
      HitCell(4, 9, c.silent);
      const BerryCell& k = LevelGrid[4][9];
      EXPECT_EQ(k.Kind, after.Kind) << c.name;
      EXPECT_EQ(k.Status, after.Status) << c.name;
      EXPECT_EQ(k.Hits, after.Hits) << c.name;
      EXPECT_EQ(BananaHitsSinceBerry, 0) << c.name;
    }
    BananaHitsSinceBerry = 7;
    HitCell(4, 9, c.silent);
    EXPECT_EQ(LevelGrid[4][9].Kind, 0) << c.name;
    EXPECT_EQ(BananaHitsSinceBerry, 0) << c.name;
    EXPECT_EQ(BerriesLeft, 99) << c.name;
    EXPECT_EQ(Score, 5) << c.name;
    ASSERT_EQ(FallingCount, 1) << c.name;
    // The falling table is used from index 1, so with a count of 1 the new object is entry 1.
    const FallingObject& o = FallingObjects[1];
    EXPECT_EQ(o.X, 66 + 14 * 4) << c.name;
    // The cell's top is 1 + 14 * 9 = 127, and the object starts one pixel above it.
    EXPECT_EQ(o.Y, 126) << c.name;
    EXPECT_EQ(o.Kind, c.fallingKind) << c.name;
    EXPECT_EQ(o.Burst, 0) << c.name;
    EXPECT_EQ(Effects, c.effects) << c.name;
  }
}

TEST_F(BerriesTest, HitsThatLiberateNothing) {
  SetCell(LevelGrid, 0, 0, 9, StatusPerm);
  BananaHitsSinceBerry = 7;
  HitCell(0, 0, false);  // PERM: a sound, nothing else
  HitCell(0, 0, true);   // silent PERM: not even that
  HitCell(1, 0, false);  // empty
  // Column 18 would start at x 66 + 14 * 18 = 318, so this call and the next two test coordinates
  // at or beyond the far edges. They must change nothing.
  HitCell(18, 0, false);
  HitCell(0, 10, false);
  HitCell(255, 255, false);
  EXPECT_EQ(LevelGrid[0][0].Kind, 9);
  // A permanent berry doesn't count as a berry hit, so the 7 must survive.
  EXPECT_EQ(BananaHitsSinceBerry, 7);
  EXPECT_EQ(Effects, std::vector<uint8_t>{1});
  EXPECT_EQ(FallingCount, 0);
  EXPECT_EQ(Score, 0);
}

TEST_F(BerriesTest, QuibHitsTheCellsUnderItsCorner) {
  struct Case {
    int16_t ix;
    uint8_t iy;
    std::vector<std::pair<int, int>> hit;
  };
  // A corner exactly on a cell's edge hits that cell alone: (80 - 66) / 14 and (15 - 1) / 14 are
  // both 1 with nothing left over. One pixel more in a direction spills into the next cell that
  // way, so 81, 16 hits four.
  const Case cases[] = {
      {80, 15, {{1, 1}}},
      {81, 16, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
      {80, 16, {{1, 1}, {1, 2}}},
      {64, 1, {{0, 0}}},  // left of the first column: (64 - 66) div 14 = 0, no spill
  };
  for (const Case& c : cases) {
    // Every cell is filled with a berry that goes at one hit, so the empty cells afterwards are
    // exactly those that were hit.
    for (int col = 0; col < GridColumns; ++col)
      for (int row = 0; row < GridRows; ++row) SetCell(LevelGrid, col, row, 1, StatusExplode);
    HitBerriesAtQuib(c.ix, c.iy);
    // Cells are gathered column by column, and the expected lists must keep that order.
    std::vector<std::pair<int, int>> hit;
    for (int col = 0; col < GridColumns; ++col)
      for (int row = 0; row < GridRows; ++row)
        if (LevelGrid[col][row].Kind == 0) hit.push_back({col, row});
    EXPECT_EQ(hit, c.hit) << c.ix << "," << int(c.iy);
    FallingCount = 0;
  }
}

TEST_F(BerriesTest, AFullFallingTableLiberatesWithoutAnObject) {
  // The release must still empty the cell, score and count down when there is no room for a
  // falling object, and must not write past the table.
  FallingCount = FallingCapacity;
  SetCell(LevelGrid, 2, 2, 4, StatusExplode);
  HitCell(2, 2, false);
  EXPECT_EQ(FallingCount, FallingCapacity);
  EXPECT_EQ(LevelGrid[2][2].Kind, 0);
  EXPECT_EQ(BerriesLeft, 99);
  EXPECT_EQ(Score, 5);
}

TEST_F(BerriesTest, DrawCellPicturesByKind) {
  struct Case {
    uint8_t kind;
    int row, column;
  };
  // Row and column are kind / 11 + 1 and kind % 11 + 1, so 120 gives 11, 11. Kind 11 is the
  // exception: it stays in row 1 where the division would give 2.
  const Case cases[] = {{1, 1, 2}, {10, 1, 11}, {11, 1, 1}, {12, 2, 2}, {22, 3, 1}, {120, 11, 11}};
  for (const Case& c : cases) {
    SetCell(LevelGrid, 3, 2, c.kind, StatusPerm);
    DrawCell(3, 2);
    EXPECT_TRUE(ScreenShows(66 + 42, 1 + 28, BerryPicture(c.row, c.column))) << int(c.kind);
  }
  // Clears the pictures drawn above, so that the blank check proves kinds 121 and 255 draw
  // nothing.
  FillBox(61, 1, 257, 197, 0);
  SetCell(LevelGrid, 3, 2, 121, StatusPerm);
  DrawCell(3, 2);
  SetCell(LevelGrid, 3, 2, 255, StatusPerm);
  DrawCell(3, 2);
  for (int y = 1; y < 140; ++y)
    for (int x = 61; x < 318; ++x) ASSERT_EQ(ScreenAt(x, y), 0);
}

TEST_F(BerriesTest, RedrawCellsAroundFillsTheHoleOfAnErase) {
  for (int col = 16; col < GridColumns; ++col)
    for (int row = 8; row < GridRows; ++row) SetCell(LevelGrid, col, row, uint8_t(col + row), StatusPerm);
  // All cells are drawn before the hole is made; drawing one later would fill it without the call
  // under test.
  for (int col = 16; col < GridColumns; ++col)
    for (int row = 8; row < GridRows; ++row) DrawCell(int16_t(col), int16_t(row));
  // The hole starts at x 295, y 118 and is 13 wide and high, so it crosses the cell borders at x
  // 304 and y 127.
  FillBox(66 + 14 * 16 + 5, 1 + 14 * 8 + 5, 13, 13, 0);  // across four cells
  // The position has fractions, as a moving object's may; 295.7 and 118.2 still lie in the cell
  // where the hole begins.
  RedrawCellsAround(66 + 14 * 16 + 5.7, 1 + 14 * 8 + 5.2);
  for (int col = 16; col < GridColumns; ++col)
    for (int row = 8; row < GridRows; ++row)
      EXPECT_TRUE(ScreenShows(66 + 14 * col, 1 + 14 * row,
                              BerryPicture(col + row > 11 ? (col + row) / 11 + 1 : 1, (col + row) % 11 + 1)));
}

// The hit marks are drawn over the shown frame alone, and only with the
// assist on while play runs: one dot per hit still needed, up to eight,
// on the tough berries the screen shows.
TEST_F(BerriesTest, HitMarksShowTheHitsLeftOverTheShownFrameOnly) {
  GfxInit(0);
  // Status is the third value here, unlike in CellState, and the hits come last.
  LevelGrid[2][3] = BerryCell{4, 0, StatusDecExp, 3};
  // Twelve hits are more than the eight dots a berry can show.
  LevelGrid[5][0] = BerryCell{4, 0, StatusIncExp, 12};
  // This one goes at the first hit whatever its count says, so it must get no dots.
  LevelGrid[7][7] = BerryCell{4, 0, StatusExplode, 3};
  LevelGrid[9][9] = BerryCell{4, 0, StatusIncExp, 2};  // not on the screen
  DrawCell(2, 3);
  DrawCell(5, 0);
  DrawCell(7, 7);
  MachineSetFrameOverlay(DrawHitMarks);
  // Counts the pixels of colour 15 in a cell's 13 by 13 picture. A berry's own picture may use
  // that colour, so the checks below subtract the count found in screen memory.
  auto dots = [](const uint8_t* frame, int column, int row) {
    int count = 0;
    for (int y = 1 + 14 * row; y < 14 + 14 * row; ++y)
      for (int x = 66 + 14 * column; x < 79 + 14 * column; ++x) count += frame[y * 320 + x] == 15;
    return count;
  };
  std::vector<uint8_t> frame(64000);
  for (const bool on : {false, true}) {
    for (const bool playing : {false, true}) {
      Controls.HitMarks = on;
      ControlsInPlay(playing);
      MachineShownFrame(frame.data());
      const bool marked = on && playing;
      EXPECT_EQ(dots(frame.data(), 2, 3) - dots(VgaMemory(), 2, 3), marked ? 3 : 0) << on << playing;
      EXPECT_EQ(dots(frame.data(), 5, 0) - dots(VgaMemory(), 5, 0), marked ? 8 : 0) << on << playing;
      EXPECT_EQ(dots(frame.data(), 7, 7), dots(VgaMemory(), 7, 7));
      EXPECT_EQ(dots(frame.data(), 9, 9), 0);
      if (!marked) {
        // Without marks the shown frame must equal screen memory to the last pixel.
        EXPECT_EQ(std::memcmp(frame.data(), VgaMemory(), 64000), 0);
      }
    }
  }
  // Both settings are global, so they are put back for the tests that run after this one.
  ControlsInPlay(false);
  Controls = DefaultControls();
}
