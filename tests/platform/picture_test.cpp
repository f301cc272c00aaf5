// What a host shows of a new picture: the rows that look different from
// the last shown one, and the scale that gives every picture row and
// column the same weight at any window size.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/picture_changes.h"
#include "host/picture_scale.h"

namespace {

struct Picture {
  std::vector<uint8_t> Pixels = std::vector<uint8_t>(ScreenWidth * ScreenHeight, 0);
  std::vector<uint8_t> Dac = std::vector<uint8_t>(768, 0);
};

// Colour 0 everywhere but: row 10 all colour 5, one pixel of colour 5 at
// the end of row 120, row 199 colours 100 to 149.
Picture Shown() {
  Picture p;
  for (int x = 0; x < ScreenWidth; ++x) {
    p.Pixels[size_t(10 * ScreenWidth + x)] = 5;
    p.Pixels[size_t(199 * ScreenWidth + x)] = uint8_t(100 + x % 50);
  }
  p.Pixels[120 * ScreenWidth + 319] = 5;
  for (int i = 0; i < 768; ++i) p.Dac[size_t(i)] = uint8_t(i * 7 % 64);
  return p;
}

// The changed rows as {row, first column, end column}.
std::vector<std::array<int, 3>> RowsChanged(const Picture& shown, const Picture& next) {
  ChangedRows changed;
  const bool any = FindChangedRows(shown.Pixels.data(), shown.Dac.data(), next.Pixels.data(), next.Dac.data(), changed);
  std::vector<std::array<int, 3>> rows;
  for (int y = 0; y < ScreenHeight; ++y) {
    const RowSpan span = changed[size_t(y)];
    if (span.Left != span.Right) rows.push_back({y, span.Left, span.Right});
  }
  EXPECT_EQ(any, !rows.empty());
  return rows;
}

}  // namespace

TEST(PictureChanges, OnlyPixelsThatLookDifferent) {
  const struct {
    const char* What;
    void (*Change)(Picture&);
    std::vector<std::array<int, 3>> Rows;
  } cases[] = {
      {"nothing", [](Picture&) {}, {}},
      {"one pixel", [](Picture& p) { p.Pixels[57 * ScreenWidth + 3] = 9; }, {{57, 3, 4}}},
      {"the last pixel", [](Picture& p) { p.Pixels.back() = 0; }, {{199, 319, 320}}},
      {"two rows, far apart",
       [](Picture& p) { p.Pixels[0] = p.Pixels[150 * ScreenWidth + 160] = 1; },
       {{0, 0, 1}, {150, 160, 161}}},
      {"two pixels of a row",
       [](Picture& p) { p.Pixels[30 * ScreenWidth + 7] = p.Pixels[30 * ScreenWidth + 99] = 1; },
       {{30, 7, 100}}},
      {"a colour two rows show", [](Picture& p) { p.Dac[5 * 3 + 2] ^= 1; }, {{10, 0, 320}, {120, 319, 320}}},
      {"a colour every 50th pixel of a row shows", [](Picture& p) { p.Dac[149 * 3] ^= 32; }, {{199, 49, 300}}},
      {"many colours at once",
       [](Picture& p) {
         for (int i = 100; i < 150; ++i) p.Dac[size_t(i * 3 + 1)] ^= 1;
       },
       {{199, 0, 320}}},
      {"a colour no pixel shows", [](Picture& p) { p.Dac[14 * 3 + 1] ^= 9; }, {}},
      {"the two bits of a colour the DAC ignores", [](Picture& p) { p.Dac[5 * 3] |= 0xC0; }, {}},
      {"a pixel moved to a colour that looks the same",
       [](Picture& p) {
         p.Dac[6 * 3] = p.Dac[5 * 3], p.Dac[6 * 3 + 1] = p.Dac[5 * 3 + 1], p.Dac[6 * 3 + 2] = p.Dac[5 * 3 + 2];
         p.Pixels[10 * ScreenWidth] = 6;
       },
       {{10, 0, 1}}},  // another index: cheaper to send than to prove equal
  };
  const Picture shown = Shown();
  for (const auto& c : cases) {
    Picture next = shown;
    c.Change(next);
    EXPECT_EQ(RowsChanged(shown, next), c.Rows) << c.What;
  }
}

TEST(PictureChanges, NeighbouringRowsShareARectangleWhenThatIsCheaper) {
  ChangedRows changed;
  changed[0] = changed[1] = RowSpan{10, 20};
  changed[2] = RowSpan{200, 210};  // far to the right: a rectangle of its own
  changed[3] = RowSpan{205, 215};  // nearly the same columns: shares it
  changed[5] = RowSpan{0, 5};      // not a neighbour
  const std::vector<PictureRect> rects = ChangedRects(changed, 32);
  const int expected[][4] = {{10, 0, 20, 2}, {200, 2, 215, 4}, {0, 5, 5, 6}};
  ASSERT_EQ(rects.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rects[i].Left, expected[i][0]) << i;
    EXPECT_EQ(rects[i].Top, expected[i][1]) << i;
    EXPECT_EQ(rects[i].Right, expected[i][2]) << i;
    EXPECT_EQ(rects[i].Bottom, expected[i][3]) << i;
  }
  changed.fill(RowSpan{0, ScreenWidth});
  ASSERT_EQ(ChangedRects(changed, 32).size(), 1u);
}

// Every picture pixel weighs the same: target / source screen pixels,
// to the rounding of one blend on each of its two edges.
TEST(PictureScale, EveryPicturePixelHasTheSameWeight) {
  const int sizes[][2] = {{200, 720}, {200, 240},  {200, 241}, {200, 1440}, {200, 2400}, {200, 1079},
                          {320, 960}, {320, 1000}, {320, 321}, {320, 3200}, {320, 1439}};
  for (const auto& size : sizes) {
    const int source = size[0], target = size[1];
    const std::vector<ScaleStep> steps = AreaScale(source, target);
    ASSERT_EQ(int(steps.size()), target);
    std::vector<double> weight(size_t(source), 0);
    int previous = 0;
    for (const ScaleStep& step : steps) {
      ASSERT_GE(step.Source, previous);
      ASSERT_LT(step.Source + (step.Weight != 0), source);
      ASSERT_LT(step.Weight, 256u);
      weight[size_t(step.Source)] += (256 - step.Weight) / 256.0;
      if (step.Weight != 0) weight[size_t(step.Source) + 1] += step.Weight / 256.0;
      previous = step.Source;
    }
    for (int i = 0; i < source; ++i)
      EXPECT_NEAR(weight[size_t(i)], double(target) / source, 1.0 / 256)
          << source << " to " << target << ", pixel " << i;
  }
}

TEST(PictureScale, WholeMultiplesStaySharp) {
  for (int factor : {1, 3, 4, 12}) {
    const std::vector<ScaleStep> steps = AreaScale(320, 320 * factor);
    for (int i = 0; i < 320 * factor; ++i) {
      EXPECT_EQ(steps[size_t(i)].Source, i / factor);
      EXPECT_EQ(steps[size_t(i)].Weight, 0u);
    }
  }
  // 200 rows at 720: 3.6 screen rows each, blended only across the edges.
  const std::vector<ScaleStep> rows = AreaScale(200, 720);
  const ScaleStep first[] = {{0, 0}, {0, 0}, {0, 0}, {0, 102}, {1, 0}, {1, 0}, {1, 0}, {1, 205}, {2, 0}};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(rows[i].Source, first[i].Source) << i;
    EXPECT_EQ(rows[i].Weight, first[i].Weight) << i;
  }
}

// The screen pixels that show a run of picture pixels are exactly those
// whose steps read one of them.
TEST(PictureScale, ScreenRangeOfPicturePixels) {
  for (const int target : {100, 320, 480, 960, 1000, 3840}) {
    const std::vector<ScaleStep> steps = AreaScale(ScreenWidth, target);
    for (const auto& run : {std::array<int, 2>{0, 1}, {5, 9}, {100, 101}, {319, 320}, {0, 320}}) {
      int from, to;
      ScreenRange(run[0], run[1], ScreenWidth, target, from, to);
      for (int x = 0; x < target; ++x) {
        const ScaleStep step = steps[size_t(x)];
        const bool reads = (step.Source >= run[0] && step.Source < run[1]) ||
                           (step.Weight != 0 && step.Source + 1 >= run[0] && step.Source + 1 < run[1]);
        EXPECT_TRUE(!reads || (x >= from && x < to)) << target << ": " << run[0] << "-" << run[1] << " at " << x;
      }
      EXPECT_LE(to - from, (run[1] - run[0]) * target / ScreenWidth + 2) << target;
    }
  }
}

TEST(PictureScale, SmallerThanThePictureTakesTheNearestPixel) {
  const std::vector<ScaleStep> steps = AreaScale(320, 100);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(steps[size_t(i)].Source, (32 * i + 16) / 10);
    EXPECT_EQ(steps[size_t(i)].Weight, 0u);
  }
}

TEST(PictureScale, BlendsEachByteAndScalesRows) {
  EXPECT_EQ(MixPixels(0x10203040u, 0x50607080u, 64), 0x20304050u);
  EXPECT_EQ(MixPixels(0x00000000u, 0xFFFFFFFFu, 128), 0x7F7F7F7Fu);
  EXPECT_EQ(MixPixels(0xFF00FF00u, 0x00FF00FFu, 0), 0xFF00FF00u);
  EXPECT_EQ(MixPixels(0xFF00FF00u, 0x00FF00FFu, 256), 0x00FF00FFu);

  uint32_t colours[256] = {};
  colours[1] = 0x00FFFFFFu;
  uint8_t row[ScreenWidth] = {};
  for (int x = 0; x < ScreenWidth; x += 2) row[x] = 1;  // white, black, white...
  std::vector<uint32_t> out(480, 0x12345678u);
  ScaleRow(row, colours, AreaScale(ScreenWidth, 480), 0, 479, out.data());
  EXPECT_EQ(out[479], 0x12345678u);  // only the range asked for
  EXPECT_EQ(out[0], 0x00FFFFFFu);
  EXPECT_EQ(out[1], 0x007F7F7Fu);  // across the edge, half of each
  EXPECT_EQ(out[2], 0x00000000u);
  EXPECT_EQ(out[3], 0x00FFFFFFu);

  const uint32_t a[] = {0x00000000u, 0x00FFFFFFu}, b[] = {0x00FFFFFFu, 0x00FFFFFFu};
  uint32_t mixed[2];
  MixRows(a, b, 64, 2, mixed);
  EXPECT_EQ(mixed[0], 0x003F3F3Fu);
  EXPECT_EQ(mixed[1], 0x00FFFFFFu);
}
