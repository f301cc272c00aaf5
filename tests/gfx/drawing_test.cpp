/*
 * Checks the drawing primitives by reading back the emulated screen and comparing it with pixels
 * worked out independently in the test. Pictures get a colour computed from column and row, so a
 * shifted, wrapped or badly clipped copy shows up as a wrong value. Line and box tests instead
 * collect the coordinates of all nonzero pixels and compare whole sets, which also catches stray
 * writes. Tests that draw several cases reset the screen or work from a saved copy, because pixels
 * stay from one call to the next.
 */
#include <set>
#include <utility>

#include "gfx/gfx.h"
#include "pc/vga.h"
#include "tests/gfx/gfx_fixture.h"

using Drawing = GfxTest;
using ModeSwitch = HeadlessTest;
using Pixels = std::set<std::pair<int, int>>;

// The result is 1..255, never 0, so a picture pixel cannot be mistaken for blank screen. Column 5
// of row 3 gives 1 + 56 = 57; the pixel to its right differs by 1, the one below by 17.
static uint8_t Distinct(int col, int row) { return uint8_t(1 + (col + 17 * row) % 255); }

// Every pixel of the screen that is not 0.
static Pixels SetPixels() {
  Pixels set;
  for (int y = 0; y < ScreenHeight; y++)
    for (int x = 0; x < ScreenWidth; x++)
      if (Screen(x, y) != 0) set.insert({x, y});
  return set;
}

TEST_F(ModeSwitch, GfxDoneRestoresTheModeActiveBeforeGfxInit) {
  // Two different starting modes show that the old mode is remembered, not just reset to text.
  for (uint8_t before : {TextMode, uint8_t(0x07)}) {
    BiosSetVideoMode(before);
    GfxInit(9);  // more than the five pages there are: limited, and all freed again
    EXPECT_EQ(BiosGetVideoMode(), Mode13h);
    GfxDone();
    EXPECT_EQ(BiosGetVideoMode(), before);
  }
}

TEST_F(Drawing, SetRGBThenReadRGBReturnsTheValues) {
  // All 256 entries are written before the first is read, so a write that disturbs another entry
  // is caught. Values stay within the palette's 0..63; entry 200 gets 8, 55 and 50.
  for (int i = 0; i < 256; i++) SetRGB(uint8_t(i), uint8_t(i % 64), uint8_t(63 - i % 64), uint8_t(i / 4));
  for (int i = 0; i < 256; i++) {
    uint8_t r, g, b;
    ReadRGB(uint8_t(i), r, g, b);
    EXPECT_EQ(r, i % 64);
    EXPECT_EQ(g, 63 - i % 64);
    EXPECT_EQ(b, i / 4);
  }
}

// Size and top left corner of a rectangle. The fields are int because a width of 65535 does not
// fit in int16_t; positions are narrowed only at the call.
struct PutCase {
  int W, H, X, Y;
};

// The picture pixel that lands on each screen pixel, worked out pixel by
// pixel; everything else stays 0.
TEST_F(Drawing, PutImageClipsAtEveryEdge) {
  const PutCase cases[] = {
      {13, 13, 50, 50},      {13, 13, -5, 50},   {13, 13, 315, 50}, {13, 13, 50, -5},  {13, 13, 50, 195},
      {13, 13, -5, -5},      {13, 13, 315, 195}, {13, 13, 320, 50}, {13, 13, 50, 200}, {13, 13, -13, 50},
      {13, 13, 50, -13},     {13, 13, -12, -12}, {55, 200, 0, 0},   {400, 3, -40, 10}, {5, 255, 100, -50},
      {65535, 1, -32768, 7}, {32700, 1, 100, 7},  // x + width beyond 16 bits is not wrapped
      {2, 2, 32767, 32767},
  };
  for (const PutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " at (" << c.X << ", " << c.Y << ")");
    FillScreen(0);
    ImageBuffer image = MakeImage(c.W, c.H, Distinct);
    PutImage(int16_t(c.X), int16_t(c.Y), image.Get());
    // Mismatches are counted, so a bad case gives one failure instead of up to 64000.
    int wrong = 0;
    for (int y = 0; y < ScreenHeight; y++)
      for (int x = 0; x < ScreenWidth; x++) {
        const int col = x - c.X, row = y - c.Y;
        const bool inside = col >= 0 && col < c.W && row >= 0 && row < c.H;
        wrong += Screen(x, y) != (inside ? Distinct(col, row) : 0);
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Drawing, PutImageAtMinusFiveAndAt315) {
  ImageBuffer image = MakeImage(13, 13, Distinct);
  PutImage(-5, 0, image.Get());
  // Picture column 5 lands on x 0 and the last column, 12, on x 7, so x 8 is the first pixel that
  // must stay blank.
  for (int x = 0; x <= 7; x++) EXPECT_EQ(Screen(x, 3), Distinct(x + 5, 3));
  EXPECT_EQ(Screen(8, 3), 0);
  PutImage(315, 20, image.Get());
  for (int x = 315; x <= 319; x++) EXPECT_EQ(Screen(x, 23), Distinct(x - 315, 3));
  EXPECT_EQ(Screen(0, 24), 0);  // nothing ran on into the next row
}

TEST_F(Drawing, PutImage55x200FillsTheColumnsLeftOfTheField) {
  // The background differs from both 0 and the panel's 3, so column 55 proves it was not written
  // at all.
  FillScreen(9);
  ImageBuffer panel = MakeImage(55, 200, [](int, int) { return uint8_t(3); });
  PutImage(0, 0, panel.Get());
  for (int y = 0; y < ScreenHeight; y++) {
    EXPECT_EQ(Screen(0, y), 3);
    EXPECT_EQ(Screen(54, y), 3);
    EXPECT_EQ(Screen(55, y), 9);
  }
}

TEST_F(Drawing, PutImageKeyedLeavesColourZeroPixelsAlone) {
  auto holes = [](int col, int row) { return uint8_t((col + row) % 3 == 0 ? 0 : Distinct(col, row)); };
  ImageBuffer image = MakeImage(13, 13, holes);
  for (auto [px, py] : {std::pair{40, 40}, std::pair{-5, -3}, std::pair{310, 192}}) {
    // On a blank screen a wrongly copied 0 would go unnoticed; the pattern makes it visible.
    PatternScreen();
    const std::vector<uint8_t> before = ScreenCopy();
    PutImageKeyed(int16_t(px), int16_t(py), image.Get());
    for (int y = 0; y < ScreenHeight; y++)
      for (int x = 0; x < ScreenWidth; x++) {
        const int col = x - px, row = y - py;
        const bool inside = col >= 0 && col < 13 && row >= 0 && row < 13;
        const uint8_t want = inside && holes(col, row) != 0 ? holes(col, row) : before[y * ScreenWidth + x];
        ASSERT_EQ(Screen(x, y), want) << "at (" << x << ", " << y << ") picture at (" << px << ", " << py << ")";
      }
  }
}

TEST_F(Drawing, GetImageThenPutImageLeavesTheScreenUnchanged) {
  PatternScreen();
  const std::vector<uint8_t> before = ScreenCopy();
  ImageBuffer strip(55, 10);
  GetImage(3, 100, 55, 10, strip.Get());
  EXPECT_EQ(ImageWidth(strip.Get()), 55);
  EXPECT_EQ(ImageHeight(strip.Get()), 10);
  EXPECT_EQ(ImagePixels(strip.Get())[0], Screen(3, 100));
  // Pixels are stored row by row without padding: index 55 * 9 + 54 is the last one, taken from (3
  // + 54, 100 + 9).
  EXPECT_EQ(ImagePixels(strip.Get())[55 * 9 + 54], Screen(57, 109));
  PutImage(3, 100, strip.Get());
  EXPECT_EQ(ScreenCopy(), before);
}

// Off-screen parts of the rectangle keep the buffer's old bytes; the
// header is written unclipped and the reserved word is never touched.
TEST_F(Drawing, GetImageFillsOnlyTheOnScreenPart) {
  // At (-5, 190) only columns 5..19 and rows 0..9 are on screen, so 150 of the 400 bytes change.
  // The last four rectangles miss the screen entirely, yet their headers must still be written.
  const PutCase cases[] = {
      {20, 20, -5, 190}, {20, 20, 310, -7}, {20, 20, 320, 0}, {20, 20, 0, 200}, {20, 20, -20, 0}, {20, 20, 0, -20},
  };
  PatternScreen();
  for (const PutCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "rectangle at (" << c.X << ", " << c.Y << ")");
    ImageBuffer buffer = MakeImage(c.W, c.H, [](int, int) { return uint8_t(0xAA); });
    // Clears the low bytes of width and height, turning both 20s into 0, so the checks below pass
    // only if GetImage writes them itself.
    buffer.Bytes[0] = buffer.Bytes[2] = 0;
    buffer.Bytes[4] = buffer.Bytes[5] = 0x55;
    GetImage(int16_t(c.X), int16_t(c.Y), int16_t(c.W), int16_t(c.H), buffer.Get());
    EXPECT_EQ(ImageWidth(buffer.Get()), c.W);
    EXPECT_EQ(ImageHeight(buffer.Get()), c.H);
    EXPECT_EQ(buffer.Bytes[4], 0x55);
    EXPECT_EQ(buffer.Bytes[5], 0x55);
    int wrong = 0;
    for (int row = 0; row < c.H; row++)
      for (int col = 0; col < c.W; col++) {
        const int x = c.X + col, y = c.Y + row;
        const bool onScreen = x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
        wrong += ImagePixels(buffer.Get())[row * c.W + col] != (onScreen ? Screen(x, y) : 0xAA);
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Drawing, FillBoxAndHLineCoverExactlyTheirPixels) {
  // A zero width, height or length draws nothing.
  FillBox(10, 20, 0, 5, 7);
  FillBox(10, 20, 5, 0, 7);
  HLine(10, 20, 0, 7);
  EXPECT_TRUE(SetPixels().empty());
  FillBox(10, 20, 3, 2, 7);
  HLine(300, 199, 20, 8);
  Pixels want = {{10, 20}, {11, 20}, {12, 20}, {10, 21}, {11, 21}, {12, 21}};
  for (int x = 300; x < 320; x++) want.insert({x, 199});
  EXPECT_EQ(SetPixels(), want);
  // SetPixels ignores colours, so one is checked separately.
  EXPECT_EQ(Screen(300, 199), 8);
}

TEST_F(Drawing, DrawLineNeverSetsTheFarEndPoint) {
  struct LineCase {
    int X1, Y1, X2, Y2;
    Pixels Want;
  };
  // The lists pin the exact rounding, which differs by slope. The shallow line has a true height
  // of 1 at x 2 but stays on row 0, while the steep one, halfway between columns at y 1, already
  // takes x 1. Where x differs, the point left out is the one with the larger x, whichever was
  // passed first; the vertical line leaves out its second point.
  const LineCase cases[] = {
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
      {0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},  // exchanged: starts at the smaller x
      {0, 4, 4, 2, {{0, 4}, {1, 4}, {2, 4}, {3, 3}}},  // rising
      {64, 10, 61, 10, {{61, 10}, {62, 10}, {63, 10}}},
      {5, 9, 5, 6, {{5, 9}, {5, 8}, {5, 7}}},
      {7, 7, 7, 7, {}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.X1 << ", " << c.Y1 << ")-(" << c.X2 << ", " << c.Y2 << ")");
    FillScreen(0);
    DrawLine(int16_t(c.X1), int16_t(c.Y1), int16_t(c.X2), int16_t(c.Y2), 5);
    EXPECT_EQ(SetPixels(), c.Want);
  }
}

TEST_F(Drawing, PlayFieldBorderLeavesTheBottomRightCornerUnset) {
  DrawLine(60, 0, 319, 0, 5);
  DrawLine(60, 0, 60, 199, 5);
  DrawLine(60, 199, 319, 199, 5);
  DrawLine(319, 0, 319, 199, 5);
  // This corner is the far end of both the bottom and the right line, so neither sets it. The left
  // line also stops short of (60, 199), but the bottom line starts there.
  EXPECT_EQ(Screen(319, 199), 0);
  EXPECT_EQ(Screen(318, 199), 5);
  EXPECT_EQ(Screen(319, 198), 5);
  EXPECT_EQ(Screen(60, 199), 5);
  EXPECT_EQ(SetPixels().size(), size_t(259 + 199 + 259 + 199 - 1));  // (60, 0) is set twice
}

// A faulty caller's pixels beyond the frame buffer are dropped instead of
// landing in other memory (the sanitizer build watches the writes).
TEST_F(Drawing, PixelsOutsideTheFrameBufferAreDropped) {
  PutPixel(0, 200, 1);
  PutPixel(0, -1, 1);
  PutPixel(-32768, -32768, 1);
  PutPixel(32767, 32767, 1);
  EXPECT_EQ(GetPixel(0, 200), 0);
  EXPECT_EQ(GetPixel(-1, 0), 0);
  EXPECT_TRUE(SetPixels().empty());
  // Clipping here goes by memory offset, not by coordinates: row 195 starts at 195 * 320 - 10,
  // which is (310, 194). Rows that run past offset 63999 lose the excess.
  FillBox(-10, 195, 20, 20, 2);  // each row starts 10 bytes early, at the end of the row above
  HLine(0, -1, 400, 3);          // the end of the line lands on row 0
  DrawLine(0, 190, 3, 230, 4);
  EXPECT_EQ(Screen(0, 195), 2);
  EXPECT_EQ(Screen(310, 194), 2);
  // The line covers offsets -320..79; the 320 negative ones are dropped and x 0..79 of row 0
  // remain.
  EXPECT_EQ(Screen(79, 0), 3);
  EXPECT_EQ(Screen(80, 0), 0);
  EXPECT_EQ(Screen(0, 190), 4);
  PutPixel(5, 5, 6);
  EXPECT_EQ(GetPixel(5, 5), 6);
}
