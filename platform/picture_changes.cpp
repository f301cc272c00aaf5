/*
 * Finds what must be redrawn by comparing palettes first and then rows, and separately joins
 * flagged lines into half-open bands.
 */
#include "platform/picture_changes.h"

#include <cstring>

bool FindChangedRows(const uint8_t* shown, const uint8_t* shownDac, const uint8_t* frame, const uint8_t* dac,
                     ChangedRows& changed) {
  bool recoloured[256];
  bool anyRecoloured = false;
  for (int i = 0; i < 256; ++i) {
    recoloured[i] = false;
    for (int c = 0; c < 3; ++c) recoloured[i] |= ((shownDac[i * 3 + c] ^ dac[i * 3 + c]) & 63) != 0;
    anyRecoloured |= recoloured[i];
  }
  bool any = false;
  for (int y = 0; y < ScreenHeight; ++y) {
    const uint8_t* row = frame + y * ScreenWidth;
    bool rowChanged = std::memcmp(row, shown + y * ScreenWidth, ScreenWidth) != 0;
    // Reached with the palette changed but the row's indices equal, so looking at the new row
    // alone covers both pictures.
    for (int x = 0; anyRecoloured && !rowChanged && x < ScreenWidth; ++x) rowChanged = recoloured[row[x]];
    changed[size_t(y)] = rowChanged;
    any |= rowChanged;
  }
  return any;
}

std::vector<LineBand> MarkedBands(const bool* marked, int count) {
  std::vector<LineBand> bands;
  for (int line = 0; line < count; ++line) {
    if (!marked[line]) continue;
    // A band's End is the line after its last, so equality means adjacency: flags 1, 1, 0, 1 give
    // [0, 2) and [3, 4).
    if (!bands.empty() && bands.back().End == line) {
      bands.back().End = line + 1;
    } else {
      bands.push_back({line, line + 1});
    }
  }
  return bands;
}
