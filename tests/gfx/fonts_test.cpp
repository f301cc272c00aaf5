/*
 * Tests the big and the small font by what they leave on the screen and by what the measuring
 * functions return. Most drawing tests run two pieces of drawing code, each on a screen freshly
 * filled with colour 99, and compare the two screen copies. An advance is proved by drawing a
 * string once whole and once in two calls, the second starting at the expected pen position. Exact
 * shapes are instead checked against a list of the pixels that changed. Measured and drawn widths
 * are tested apart because they differ for some marks.
 */
#include <string>

#include "gfx/artwork.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "pc/vga.h"
#include "tests/gfx/gfx_fixture.h"

using Fonts = GfxTest;

struct Change {
  int X, Y;
  uint8_t Colour;
};

// The pixels that differ from the background colour.
static std::vector<Change> Changes(uint8_t background) {
  // The scan goes row by row and left to right within a row, so the expected lists must be in that
  // order. A pixel drawn in the background colour itself is not seen, so the background must be a
  // colour the glyph does not use.
  std::vector<Change> changes;
  for (int y = 0; y < ScreenHeight; y++)
    for (int x = 0; x < ScreenWidth; x++)
      if (Screen(x, y) != background) changes.push_back({x, y, Screen(x, y)});
  return changes;
}

static bool operator==(const Change& a, const Change& b) { return a.X == b.X && a.Y == b.Y && a.Colour == b.Colour; }
// Lets a failed comparison print the pixels as positions and colours instead of raw bytes.
static std::ostream& operator<<(std::ostream& out, const Change& c) {
  return out << "(" << c.X << ", " << c.Y << ")=" << int(c.Colour);
}

template <class Draw>
static std::vector<uint8_t> Drawn(Draw draw) {
  // The same starting screen for each call makes two results comparable whatever was drawn before.
  FillScreen(99);
  draw();
  return ScreenCopy();
}

TEST(BigGlyphIndex, UpperCasesAndKeepsUnknownCharactersInTheTable) {
  // Characters without a glyph share index 0 with the space. '\xE9' is negative where char is
  // signed, so it also checks that such a value does not lead outside the table.
  const std::pair<char, int> cases[] = {{' ', 0},  {'A', 1},  {'a', 1},  {'Z', 26}, {'z', 26},
                                        {'0', 27}, {'9', 36}, {',', 37}, {'.', 38}, {'?', 40},
                                        {'"', 45}, {'-', 48}, {'#', 0},  {'\0', 0}, {'\xE9', 0}};
  for (auto [ch, index] : cases) EXPECT_EQ(BigGlyphIndex(ch), index) << "character " << int(ch);
}

TEST(SmallGlyphIndex, UpperCasesAndCountsUnknownCharactersAsTheSpace) {
  // Here the letters again start at 1, but the space is 37, after the digits, and unknown
  // characters share that index.
  const std::pair<char, int> cases[] = {{'A', 1},  {'a', 1},  {'z', 26}, {'0', 27},  {'1', 28},
                                        {'9', 36}, {' ', 37}, {'#', 37}, {'\0', 37}, {'\xE9', 37}};
  for (auto [ch, index] : cases) EXPECT_EQ(SmallGlyphIndex(ch), index) << "character " << int(ch);
}

TEST_F(Fonts, HallOfAdvances186) {
  // The final H must land where a separate H at pen 10 + 186 = 196 does, which fixes the width of
  // the seven characters before it.
  const auto joined = Drawn([] { DrawText(10, 50, "HALL OFH", 36); });
  const auto apart = Drawn([] {
    DrawText(10, 50, "HALL OF", 36);
    DrawBigGlyph(10 + 186, 50, 'H', 36);
  });
  EXPECT_EQ(joined, apart);
  // Byte 0 of a glyph holds 8 for the '9', so the sum is 2 * 8 + 2 = 18.
  EXPECT_EQ(2 * BigFont[BigGlyphIndex('9')][0] + 2, 18);
}

// "." is columns 00 60 60: dots in rows 5 and 6 of columns 2 and 3, in
// colours c + 6 and c + 8; "," adds the bottom row in c + 10.
TEST_F(Fonts, BigGlyphDrawsOnlyItsDotsInTheRowColours) {
  FillScreen(99);
  DrawBigGlyph(10, 20, '.', 36);
  // Dots lie two pixels apart: column 2 is at x 10 + 2 * 1 = 12, row 5 at y 20 + 2 * 5 = 30, in
  // colour 36 + 6 = 42.
  EXPECT_EQ(Changes(99), (std::vector<Change>{{12, 30, 42}, {14, 30, 42}, {12, 32, 44}, {14, 32, 44}}));
  FillScreen(99);
  DrawBigGlyph(10, 20, ',', 68);
  EXPECT_EQ(Changes(99),
            (std::vector<Change>{{14, 30, 74}, {16, 30, 74}, {14, 32, 76}, {16, 32, 76}, {12, 34, 78}, {14, 34, 78}}));
  FillScreen(99);
  DrawBigGlyph(0, 0, 'M', 100);
  int dots = 0;
  // M is glyph 13. Byte 0 is left out because it is not dot data; each bit set in bytes 1 to 13
  // must give exactly one changed pixel.
  for (int i = 1; i <= 13; i++) dots += __builtin_popcount(BigFont[13][i]);
  EXPECT_EQ(int(Changes(99).size()), dots);
}

TEST_F(Fonts, CaseAndEmptyStrings) {
  EXPECT_EQ(Drawn([] { DrawText(0, 40, "press any key", 145); }), Drawn([] { DrawText(0, 40, "PRESS ANY KEY", 145); }));
  EXPECT_EQ(Drawn([] { DrawSmallText(0, 40, "press any key"); }), Drawn([] { DrawSmallText(0, 40, "PRESS ANY KEY"); }));
  // Drawing nothing gives the plain background, which is what each empty string must leave.
  const auto blank = Drawn([] {});
  EXPECT_EQ(Drawn([] { DrawText(0, 40, "", 145); }), blank);
  EXPECT_EQ(Drawn([] { DrawSmallText(0, 40, ""); }), blank);
  EXPECT_EQ(Drawn([] { DrawSmallTextCentred(40, ""); }), blank);
}

TEST(SmallTextMeasure, AlignmentPositions) {
  const std::string hundredAs(100, 'A');
  // The widths are 30 for PRESS, 4 for a space, 18 for ANY, 4 again and 17 for KEY, 73 in all.
  // Half of that, rounded down, is 36, and 160 - 36 = 124.
  EXPECT_EQ(SmallTextCentreX("PRESS ANY KEY"), 124);
  EXPECT_EQ(SmallTextCentreX("press any key"), 124);
  EXPECT_EQ(SmallTextCentreX(""), 160);
  EXPECT_EQ(SmallTextCentreX("A"), 157);
  // A hundred letters of 6 are 600 wide, so the start is -140, which wraps to 116 in eight bits.
  EXPECT_EQ(SmallTextCentreX(hundredAs), uint8_t(160 - 300));  // the whole string, not its first 80
  EXPECT_EQ(SmallTextRightX(200, "PRESS"), 170);
  EXPECT_EQ(SmallTextRightX(200, ". . "), 184);  // 4 a mark, 4 a space
  EXPECT_EQ(SmallTextRightX(200, ",-"), 190);
  EXPECT_EQ(SmallTextRightX(200, "11"), 188);
  // The right-aligned start wraps as well: 10 - 30 = -20 becomes 236.
  EXPECT_EQ(SmallTextRightX(10, "ABCDE"), uint8_t(10 - 30));
}

// Each group's pictures land at the pen (the "1" three to its right)
// and drop pixels below y, overwriting their whole rectangle; the pen
// then moves on by the advance.
TEST_F(Fonts, SmallGlyphsPlacementAndAdvance) {
  struct Group {
    const char* Characters;
    int Advance, Drop;
  };
  const Group groups[] = {{"ACEFMNORSUVWXZ", 6, 3},
                          {"BDH", 6, 0},
                          {"GPQY", 6, 3},
                          {"I", 2, 1},
                          {"J", 2, 1},
                          {"K", 5, 0},
                          {"L", 2, 0},
                          {"T", 4, 0},
                          {"023456789", 6, 0},
                          {"1", 6, 0}};
  const int x = 100, y = 50;
  for (const Group& g : groups)
    for (const char* p = g.Characters; *p; p++) {
      const char ch = *p;
      SCOPED_TRACE(testing::Message() << "character " << ch);
      // Glyph index 1 is the first picture, so the table is read one lower.
      const Image* picture = SmallGlyphTable[SmallGlyphIndex(ch) - 1];
      const int px = ch == '1' ? x + 3 : x, w = ImageWidth(picture), h = ImageHeight(picture);
      EXPECT_EQ(SmallTextRightX(200, std::string(1, ch)), 200 - g.Advance);
      FillScreen(99);
      DrawSmallText(x, y, std::string(1, ch));
      int wrong = 0;
      for (int sy = 0; sy < ScreenHeight; sy++)
        for (int sx = 0; sx < ScreenWidth; sx++) {
          // Screen position relative to the picture's top left corner. Pixels inside must equal
          // the picture's, black ones included, and the rest must still be 99, so stray drawing
          // anywhere counts as wrong.
          const int col = sx - px, row = sy - (y + g.Drop);
          const bool inside = col >= 0 && col < w && row >= 0 && row < h;
          wrong += Screen(sx, sy) != (inside ? ImagePixels(picture)[row * w + col] : 99);
        }
      EXPECT_EQ(wrong, 0);
      // What follows starts at the pen plus the advance.
      const auto joined = Drawn([&] { DrawSmallText(x, y, std::string(1, ch) + "H"); });
      // The H shows the advance used in drawing; the measured advance was checked above.
      const auto apart = Drawn([&] {
        DrawSmallText(x, y, std::string(1, ch));
        DrawSmallText(int16_t(x + g.Advance), y, "H");
      });
      EXPECT_EQ(joined, apart);
    }
}

TEST_F(Fonts, OneAndEightLineUpAndOneSitsMidCell) {
  // Both digits advance 6, so from x 20 + 6 = 26 on the two screens must be the same.
  const auto one = Drawn([] { DrawSmallText(20, 10, "1A"); });
  const auto eight = Drawn([] { DrawSmallText(20, 10, "8A"); });
  for (int y = 0; y < ScreenHeight; y++)
    for (int x = 26; x < ScreenWidth; x++) ASSERT_EQ(one[y * ScreenWidth + x], eight[y * ScreenWidth + x]);
  for (int y = 10; y < 19; y++) {
    // The picture starts at 20 + 3 = 23, leaving background on both sides of it within the cell.
    for (int x : {20, 21, 22, 25}) EXPECT_EQ(one[y * ScreenWidth + x], 99);
    EXPECT_NE(one[y * ScreenWidth + 23], 99);  // the stroke's picture is drawn black included
  }
}

TEST_F(Fonts, EditorOneIsNarrowAndDrawnAtThePen) {
  // A global switch that the fixture's TearDown turns off again, so it does not leak into other
  // tests.
  SmallFontNarrowOne = true;
  const auto joined = Drawn([] { DrawSmallText(20, 10, "1A"); });
  const auto apart = Drawn([] {
    PutImage(20, 10, SmallGlyphTable[SmallGlyphIndex('1') - 1]);
    // The narrow 1 advances 2 instead of 6, so the A starts at 22 and "11" measures 4.
    DrawSmallText(22, 10, "A");
  });
  EXPECT_EQ(joined, apart);
  EXPECT_EQ(SmallTextRightX(200, "11"), 196);
}

TEST_F(Fonts, SmallTextShowsOnlyTheFirst80Characters) {
  // "I" advances 2, so 80 of them end at x 160, well on the screen.
  const auto eighty = Drawn([] { DrawSmallText(0, 10, std::string(80, 'I')); });
  EXPECT_EQ(Drawn([] { DrawSmallText(0, 10, std::string(81, 'I')); }), eighty);
  EXPECT_EQ(Drawn([] { DrawSmallText(0, 10, std::string(200, 'I')); }), eighty);
  // One character fewer must look different; without this a limit below 80 would also pass.
  EXPECT_NE(Drawn([] { DrawSmallText(0, 10, std::string(79, 'I')); }), eighty);
}

TEST_F(Fonts, MarksAreDrawnFromPixels) {
  struct MarkCase {
    char Mark;
    std::vector<Change> Want;  // at pen 10, y 20, row by row
  };
  const MarkCase cases[] = {
      {' ', {}},
      {'.',
       {{10, 26, 8}, {11, 26, 15}, {12, 26, 15}, {10, 27, 8}, {11, 27, 15}, {12, 27, 15}, {11, 28, 8}, {12, 28, 8}}},
      {',',
       {{11, 26, 8}, {12, 26, 15}, {13, 26, 15}, {10, 27, 8}, {11, 27, 15}, {12, 27, 15}, {11, 28, 8}, {12, 28, 8}}},
      {'-',
       {{10, 25, 8}, {11, 25, 15}, {12, 25, 15}, {13, 25, 15}, {11, 26, 8}, {12, 26, 8}, {13, 26, 8}, {14, 26, 8}}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mark '" << c.Mark << "'");
    FillScreen(99);
    DrawSmallText(10, 20, std::string(1, c.Mark));
    // The order of the pixels counts too, so each list above has to follow the scan in Changes.
    EXPECT_EQ(Changes(99), c.Want);
  }
}

// Drawn, a ". " pair advances 9; measured, it counts 8.
TEST_F(Fonts, DotSpacePairsAdvanceNineAndMeasureEight) {
  const auto joined = Drawn([] { DrawSmallText(10, 20, ". . . H"); });
  const auto apart = Drawn([] {
    DrawSmallText(10, 20, ". . . ");
    // Three pairs of 9 put the H 27 to the right, while the measured width below is 3 * 8 = 24.
    DrawSmallText(10 + 27, 20, "H");
  });
  EXPECT_EQ(joined, apart);
  EXPECT_EQ(SmallTextRightX(100, ". . . "), 100 - 24);
  // The same difference without spaces: ",-" advances 11 when drawn but measures 10 in
  // SmallTextMeasure.
  EXPECT_EQ(Drawn([] { DrawSmallText(10, 20, ",-H"); }), Drawn([] {
              DrawSmallText(10, 20, ",-");
              DrawSmallText(10 + 11, 20, "H");
            }));
}

TEST_F(Fonts, CentredAndRightAlignedText) {
  EXPECT_EQ(Drawn([] { DrawSmallTextCentred(30, "PRESS ANY KEY"); }),
            Drawn([] { DrawSmallText(124, 30, "PRESS ANY KEY"); }));
  // HALL is 6 + 6 + 2 + 2 = 16 wide.
  EXPECT_EQ(Drawn([] { DrawSmallTextRight(200, 30, "HALL"); }), Drawn([] { DrawSmallText(200 - 16, 30, "HALL"); }));
}
