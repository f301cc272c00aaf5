#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "host/headless/headless.h"
#include "leveledit/editor.h"
#include "tests/editor/editor_fixture.h"

using ScreenTest = EditorTest;

static std::vector<uint8_t> PictureOf(int row, int column) {
  const Image* picture = BerryPicture(row, column);
  return std::vector<uint8_t>(ImagePixels(picture), ImagePixels(picture) + 169);
}

// Pictures are 13 x 13, so the gap row and column of a berry's cell keep
// what was there; an empty cell, and a kind beyond the pictures, is black.
TEST_F(ScreenTest, GridCellsFromTheirKinds) {
  StartEditor();
  const struct {
    uint8_t Kind;
    int PictureRow, PictureColumn;  // 0: no picture
  } cases[] = {{1, 1, 2},     {10, 1, 11}, {11, 1, 1},  {12, 2, 2}, {23, 3, 2},
               {120, 11, 11}, {0, 0, 0},   {121, 0, 0}, {255, 0, 0}};
  for (int i = 0; i < int(std::size(cases)); ++i) EditGrid[i][0].Kind = cases[i].Kind;
  FillBox(0, 0, 320, 200, 9);
  EditorDrawGrid();
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const int x = 66 + 14 * i;
    if (cases[i].PictureRow == 0) {
      EXPECT_EQ(ScreenArea(x, 1, 14, 14), std::vector<uint8_t>(196, 0)) << int(cases[i].Kind);
    } else {
      EXPECT_EQ(ScreenArea(x, 1, 13, 13), PictureOf(cases[i].PictureRow, cases[i].PictureColumn)) << int(cases[i].Kind);
      EXPECT_EQ(ScreenArea(x + 13, 1, 1, 14), std::vector<uint8_t>(14, 9)) << int(cases[i].Kind);
      EXPECT_EQ(ScreenArea(x, 14, 14, 1), std::vector<uint8_t>(14, 9)) << int(cases[i].Kind);
    }
  }
}

// The driver's counter is back at "shown" after every operation.
TEST_F(ScreenTest, PointerShownAfterEveryOperation) {
  StartEditor();
  HeadlessMouseTo(2 * 250, 150);
  EditorMainLoopPass();
  ASSERT_TRUE(PointerShownAt(WorkDir, 250, 150));
  for (const char* keys : {"1", "2", "3", "C", "X", "P", "S", "Q"}) {
    HeadlessType(keys);
    EditorMainLoopPass();
    EXPECT_TRUE(PointerShownAt(WorkDir, 250, 150)) << keys;
  }
  LoadByDialog("40");
  EXPECT_TRUE(PointerShownAt(WorkDir, 250, 150)) << "load";
  HeadlessButton(0, true);
  EditorMainLoopPass();
  HeadlessButton(0, false);
  EXPECT_TRUE(PointerShownAt(WorkDir, 250, 150)) << "click";
}
