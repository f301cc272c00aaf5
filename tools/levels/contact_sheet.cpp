// Renders levels of a level text side by side, with the game's berry
// pictures and palette, into one PNG for review. Marks: a white frame on
// PERM berries, a white corner on INC-EXP, a black corner on DEC-EXP.
//
//   level_contact_sheet <levels.txt> <output.png> [first last]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/artwork.h"
#include "shell/screenshot.h"
#include "tools/levels/leveltext.h"

namespace {

// Berry pictures are 13 pixels square on a 14 pixel pitch, so the 2 extra pixels in a level's
// width and height leave a thin border round the grid. With these numbers a level is 254 by 142
// and the sheet 8 + 5 * 262 = 1318 pixels wide.
constexpr int Across = 5, Margin = 8, LabelHeight = 14;
constexpr int LevelWidth = 18 * 14 + 2, LevelHeight = 10 * 14 + 2;
constexpr int SheetWidth = Margin + Across * (LevelWidth + Margin);
constexpr uint8_t Background = 8, FieldColour = 0, White = 15, Black = 0;

// Pixels holds one palette index per pixel, row after row. The width is the same for every sheet;
// only the height depends on the number of levels.
struct Sheet {
  int Height;
  std::vector<uint8_t> Pixels;
  explicit Sheet(int height) : Height(height), Pixels(size_t(SheetWidth) * height, Background) {}
  // The other drawing methods all end here, so this one test clips them at the sheet's edges and
  // keeps a long label from wrapping into the next pixel row.
  void Put(int x, int y, uint8_t colour) {
    if (x >= 0 && x < SheetWidth && y >= 0 && y < Height) Pixels[size_t(y) * SheetWidth + x] = colour;
  }
  void Box(int x, int y, int width, int height, uint8_t colour) {
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < width; ++i) Put(x + i, y + j, colour);
  }
  // Copies every pixel of the picture, colour 0 included; no colour counts as transparent.
  void Draw(int x, int y, const Image* image) {
    for (int row = 0; row < ImageHeight(image); ++row)
      for (int col = 0; col < ImageWidth(image); ++col)
        Put(x + col, y + row, ImagePixels(image)[row * ImageWidth(image) + col]);
  }
  // Labels in the small font (letters and digits; anything else a space).
  void Text(int x, int y, const std::string& text) {
    for (char ch : text) {
      if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
      // The glyph table runs A to Z, then 0 to 9: 'C' is 2 and '7' is 26 + 7 = 33.
      const int index = ch >= 'A' && ch <= 'Z' ? ch - 'A' : ch >= '0' && ch <= '9' ? 26 + ch - '0' : -1;
      if (index < 0) {
        x += 4;
        continue;
      }
      Draw(x, y + (12 - ImageHeight(SmallGlyphTable[index])), SmallGlyphTable[index]);
      x += ImageWidth(SmallGlyphTable[index]);
    }
  }
  // The grid as the game draws it: picture of kind t in row t div 11 + 1
  // (row 1 up to 11), column t mod 11 + 1.
  void Level(int x, int y, const LevelText& level) {
    Text(x, y, std::to_string(level.Number) + " " + level.Password + " " + level.Name);
    y += LabelHeight;
    Box(x, y, LevelWidth, LevelHeight, FieldColour);
    for (int column = 0; column < GridColumns; ++column)
      for (int row = 0; row < GridRows; ++row) {
        const BerryCell& cell = level.Cells[column][row];
        // Kind 120 is the last with a picture, row 11, column 11; 121 would ask for row 12.
        if (cell.Kind == 0 || cell.Kind > 120) continue;
        const int cx = x + 1 + 14 * column, cy = y + 1 + 14 * row;
        // Kind 25 gives row 3, column 4. Kind 11 is the exception to the division: it stays in row
        // 1, at column 1.
        Draw(cx, cy, BerryPicture(cell.Kind > 11 ? cell.Kind / 11 + 1 : 1, cell.Kind % 11 + 1));
        // The marks go on after the picture, which would otherwise cover them.
        if (cell.Status == StatusPerm)
          for (int i = 0; i < 13; ++i) {
            Put(cx + i, cy, White), Put(cx + i, cy + 12, White);
            Put(cx, cy + i, White), Put(cx + 12, cy + i, White);
          }
        if (cell.Status == StatusIncExp || cell.Status == StatusDecExp)
          Box(cx + 9, cy, 4, 4, cell.Status == StatusIncExp ? White : Black);
      }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: level_contact_sheet <levels.txt> <output.png> [first last]\n");
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<LevelText> levels;
  std::string error;
  if (!ParseLevelText(text, levels, error)) {
    std::fprintf(stderr, "level_contact_sheet: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Level numbers count from 1. Both ends are clamped to the levels present, and a range that is
  // reversed or lies past the end gives a count of 0.
  const int first = argc == 5 ? std::max(1, std::atoi(argv[3])) : 1;
  const int last = argc == 5 ? std::min(int(levels.size()), std::atoi(argv[4])) : int(levels.size());
  const int count = std::max(0, last - first + 1);
  // Rounds up, so 7 levels take (7 + 4) / 5 = 2 rows. The sheet keeps room for one row even when
  // there are none to draw.
  const int rows = (count + Across - 1) / Across;
  Sheet sheet(Margin + std::max(1, rows) * (LabelHeight + LevelHeight + Margin));
  // Fills the sheet row by row: i = 7 lands in column 2, row 1, at x = 8 + 2 * 262 = 532 and y = 8
  // + 164 = 172.
  for (int i = 0; i < count; ++i)
    sheet.Level(Margin + i % Across * (LevelWidth + Margin), Margin + i / Across * (LabelHeight + LevelHeight + Margin),
                levels[size_t(first - 1 + i)]);
  if (!WriteIndexedPng(argv[2], sheet.Pixels.data(), SheetWidth, sheet.Height, StoredPalette)) {
    std::fprintf(stderr, "level_contact_sheet: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
