// Renders every compiled-in picture of the game, in storage order, scaled
// four times in the stored palette and labelled, into one PNG for review.
//
//   art_contact_sheet <output.png>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "gfx/artwork.h"
#include "shell/screenshot.h"

namespace {

// Draws each group of pictures into a growing buffer of palette indices and writes that buffer out
// as one indexed PNG. Groups flow left to right from a shared pen position, and a row breaks when
// the next group would pass the right margin or when main asks for it. Every pixel goes through
// Put, which makes the sheet taller on demand, so the final height is known only after the last
// group is drawn.
constexpr int SheetWidth = 1320, Scale = 4, Margin = 12;
constexpr uint8_t Background = 25, LabelColour = 15;

struct Sheet {
  int Height = 0;
  std::vector<uint8_t> Pixels;
  int PenX = Margin, PenY = Margin, RowHeight = 0;

  // Pixels beyond the left, right or top edge are dropped, while one below the bottom extends the
  // sheet. Rows are stored whole at a fixed width, so growing leaves the earlier pixels in place.
  void Put(int x, int y, uint8_t colour) {
    if (x < 0 || x >= SheetWidth || y < 0) return;
    if (y >= Height) {
      Height = y + 1;
      Pixels.resize(size_t(Height) * SheetWidth, Background);
    }
    Pixels[size_t(y) * SheetWidth + x] = colour;
  }
  // The counter i walks the square block that one source pixel becomes: at scale 4, i = 6 lands 2
  // right and 1 down. No colour is treated as transparent.
  void Draw(int x, int y, const Image* image, int scale) {
    for (int row = 0; row < ImageHeight(image); row++)
      for (int col = 0; col < ImageWidth(image); col++)
        for (int i = 0; i < scale * scale; i++)
          Put(x + col * scale + i % scale, y + row * scale + i / scale,
              ImagePixels(image)[row * ImageWidth(image) + col]);
  }
  // Labels in the small font at twice its size (letters, digits, spaces).
  int Text(int x, int y, const std::string& text) {
    for (char ch : text) {
      if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
      // Letters take entries 0 to 25 and digits 26 to 35, so '7' gives 33. Anything else only
      // moves the pen.
      int index = ch >= 'A' && ch <= 'Z' ? ch - 'A' : ch >= '0' && ch <= '9' ? 26 + ch - '0' : -1;
      if (index < 0) {
        x += 8;
        continue;
      }
      const Image* glyph = SmallGlyphTable[index];
      int height = ImageHeight(glyph);
      bool descends = ch == 'G' || ch == 'P' || ch == 'Q' || ch == 'Y';
      // The drop is in unscaled glyph pixels, hence the doubling below.
      int drop = height == 6 || descends ? 3 : height == 8 || height == 11 ? 1 : 0;
      Draw(x, y + 2 * drop, glyph, 2);
      x += 2 * ImageWidth(glyph);
    }
    return x;
  }
  // RowHeight must already cover every group in the row, or the next row would overlap it.
  void NewRow() {
    PenX = Margin;
    PenY += RowHeight + Margin;
    RowHeight = 0;
  }
  // One labelled group of pictures side by side.
  void Group(const std::string& label, const std::vector<const Image*>& images, int columns) {
    int cellW = 0, cellH = 0;
    for (const Image* image : images) {
      cellW = std::max(cellW, ImageWidth(image) * Scale + Scale);
      cellH = std::max(cellH, ImageHeight(image) * Scale + Scale);
    }
    int width = std::min(columns, int(images.size())) * cellW;
    // Rounds the row count up: 36 pictures in 12 columns give 47 / 12 = 3 rows. The 24 leaves room
    // for the label.
    int height = 24 + (int(images.size()) + columns - 1) / columns * cellH;
    width = std::max(width, int(label.size()) * 12);
    if (PenX + width > SheetWidth - Margin) NewRow();
    Text(PenX, PenY, label);
    for (size_t i = 0; i < images.size(); i++)
      Draw(PenX + int(i) % columns * cellW, PenY + 24 + int(i) / columns * cellH, images[i], Scale);
    PenX += width + 2 * Margin;
    RowHeight = std::max(RowHeight, height);
  }
  void Palette() {
    if (PenX + 16 * 20 > SheetWidth - Margin) NewRow();
    Text(PenX, PenY, "palette");
    // Index 37 falls in column 5, row 2.
    for (int i = 0; i < 256; i++)
      for (int y = 0; y < 18; y++)
        for (int x = 0; x < 18; x++) Put(PenX + i % 16 * 20 + x, PenY + 24 + i / 16 * 20 + y, uint8_t(i));
    PenX += 16 * 20 + 2 * Margin;
    RowHeight = std::max(RowHeight, 24 + 16 * 20);
  }
};

std::vector<const Image*> Range(const Image* const* table, int first, int count) {
  return std::vector<const Image*>(table + first, table + first + count);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: art_contact_sheet <output.png>\n");
    return 1;
  }
  Sheet sheet;
  sheet.Put(0, 0, Background);
  sheet.Group("panel", {PanelPicture}, 1);
  sheet.Group("icons 1 to 4", Range(GadgetIcons, 1, 4), 4);
  sheet.Group("small glyphs", Range(SmallGlyphTable, 0, 36), 12);
  sheet.NewRow();
  sheet.Group("berries rows 1 to 11", Range(PictureTable, 0, 121), 11);
  sheet.Palette();
  sheet.NewRow();
  sheet.Group("title", {TitlePicture}, 1);
  sheet.NewRow();
  sheet.Group("sides", Range(TitleSidePictures, 0, 2), 2);
  sheet.Group("bananas normal bend 1 to 5", Range(PictureTable, 121, 5), 1);
  // The table holds stretched bananas before laser ones, so these offsets run out of order here.
  sheet.Group("bananas laser bend 1 to 5", Range(PictureTable, 131, 5), 1);
  sheet.NewRow();
  sheet.Group("bananas stretched bend 1 to 5", Range(PictureTable, 126, 5), 1);
  sheet.Group("quib", {QuibPicture}, 1);
  sheet.Group("icons 5 to 7", Range(GadgetIcons, 5, 3), 3);
  sheet.Group("fizz", {FizzPicture}, 1);
  sheet.Group("icon 8", Range(GadgetIcons, 8, 1), 1);
  sheet.NewRow();
  sheet.Group("catching normal", Range(CatchingBananaTable, 0, 5), 1);
  sheet.Group("catching laser", Range(CatchingBananaTable, 10, 5), 1);
  sheet.Group("catching stretched", Range(CatchingBananaTable, 5, 5), 1);
  sheet.NewRow();
  if (!WriteIndexedPng(argv[1], sheet.Pixels.data(), SheetWidth, sheet.Height, StoredPalette)) {
    std::fprintf(stderr, "art_contact_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
