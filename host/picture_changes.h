// What changed between two pictures of mode 13h as they look on the
// screen, so that a host converts and sends only that.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "pc/vga.h"

// The columns [Left, Right) of a row that look different (Left == Right: none).
struct RowSpan {
  int Left = 0, Right = 0;
};
using ChangedRows = std::array<RowSpan, ScreenHeight>;

// For each row of 'frame' seen through 'dac', the columns from the first
// to the last pixel that looks different from 'shown' seen through
// 'shownDac' (768 values each): another index, or a colour that changed.
// Only the low 6 bits of a DAC value are shown, and a colour no pixel uses
// changes nothing. Returns whether any row changed.
bool FindChangedRows(const uint8_t* shown, const uint8_t* shownDac, const uint8_t* frame, const uint8_t* dac,
                     ChangedRows& changed);

// The picture a host showed last, as it looked: its pixels and its colours.
struct ShownPicture {
  uint8_t Frame[ScreenWidth * ScreenHeight];
  uint8_t Dac[768];
};

// The rows of 'frame' seen through 'dac' that need drawing over 'shown'
// (every row when 'whole', as after the window lost what it showed);
// 'shown' becomes this picture. False when nothing needs drawing.
bool TakeChangedRows(ShownPicture& shown, bool whole, const uint8_t* frame, const uint8_t* dac, ChangedRows& changed);

// A rectangle of the picture, [Left, Right) x [Top, Bottom).
struct PictureRect {
  int Left, Top, Right, Bottom;
};

// The changed rows gathered into rectangles, top to bottom: neighbouring
// rows share one while that costs fewer pixels than the 'overhead' of
// sending one more rectangle.
std::vector<PictureRect> ChangedRects(const ChangedRows& changed, int overhead);
