/*
 * Compares a new frame with the picture last shown, row by row, and gathers the differing columns
 * into rectangles to send. TakeChangedRows has FindChangedRows fill the spans, then copies frame
 * and colours into the ShownPicture, which the next comparison starts from. ChangedRects
 * afterwards needs only those spans.
 */
#include "host/picture_changes.h"

#include <algorithm>
#include <cstring>

// The rows that show one of the recoloured entries: a search for each
// of a few (a drifting or cycling colour), every pixel for many.
static void RowsShowing(const uint8_t* frame, const bool recoloured[256], bool rows[ScreenHeight]) {
  uint8_t entries[8];
  int count = 0;
  for (int i = 0; i < 256; ++i) {
    if (!recoloured[i]) continue;
    // A ninth entry marks every row. That costs time but not accuracy, as FindChangedRows still
    // tests the pixels of a marked row.
    if (count == 8) {
      for (int y = 0; y < ScreenHeight; ++y) rows[y] = true;
      return;
    }
    entries[count++] = uint8_t(i);
  }
  for (int y = 0; y < ScreenHeight; ++y) rows[y] = false;
  const uint8_t* end = frame + ScreenWidth * ScreenHeight;
  for (int e = 0; e < count; ++e) {
    for (const uint8_t* at = frame;
         (at = static_cast<const uint8_t*>(std::memchr(at, entries[e], size_t(end - at))));) {
      const int y = int(at - frame) / ScreenWidth;
      rows[y] = true;
      // One hit settles the row, so the search goes on at the next: a hit at offset 700 marks row
      // 2 and resumes at 960.
      at = frame + (y + 1) * ScreenWidth;
      if (at == end) break;
    }
  }
}

bool FindChangedRows(const uint8_t* shown, const uint8_t* shownDac, const uint8_t* frame, const uint8_t* dac,
                     ChangedRows& changed) {
  bool recoloured[256];
  for (int i = 0; i < 256; ++i) {
    recoloured[i] = false;
    for (int c = 0; c < 3; ++c) recoloured[i] |= ((shownDac[i * 3 + c] ^ dac[i * 3 + c]) & 63) != 0;
  }
  bool showsRecoloured[ScreenHeight];
  RowsShowing(frame, recoloured, showsRecoloured);
  bool any = false;
  for (int y = 0; y < ScreenHeight; ++y) {
    const uint8_t* now = frame + y * ScreenWidth;
    const uint8_t* before = shown + y * ScreenWidth;
    RowSpan& span = changed[size_t(y)];
    span = RowSpan{};
    // Equal indices prove a row unchanged only if none of them was recoloured.
    if (!showsRecoloured[y] && std::memcmp(now, before, ScreenWidth) == 0) continue;
    // The new index is enough for the colour test, since a pixel with another index counts as
    // changed anyway, even if both colours match.
    auto differs = [&](int x) { return now[x] != before[x] || recoloured[now[x]]; };
    int left = 0, right = ScreenWidth;
    while (left < right && !differs(left)) ++left;
    while (right > left && !differs(right - 1)) --right;
    // A row marked without a search may hold no difference; its span then stays empty.
    if (left == right) continue;
    span = RowSpan{left, right};
    any = true;
  }
  return any;
}

bool TakeChangedRows(ShownPicture& shown, bool whole, const uint8_t* frame, const uint8_t* dac, ChangedRows& changed) {
  if (whole)
    changed.fill(RowSpan{0, ScreenWidth});
  else if (!FindChangedRows(shown.Frame, shown.Dac, frame, dac, changed))
    return false;
  std::memcpy(shown.Frame, frame, sizeof shown.Frame);
  std::memcpy(shown.Dac, dac, sizeof shown.Dac);
  return true;
}

std::vector<PictureRect> ChangedRects(const ChangedRows& changed, int overhead) {
  std::vector<PictureRect> rects;
  auto area = [](int left, int right, int top, int bottom) { return (right - left) * (bottom - top); };
  for (int y = 0; y < ScreenHeight; ++y) {
    const RowSpan span = changed[size_t(y)];
    if (span.Left == span.Right) continue;
    // Only a rectangle ending right above this row can grow; an unchanged row between them starts
    // a new one.
    if (!rects.empty() && rects.back().Bottom == y) {
      PictureRect& last = rects.back();
      const int left = std::min(last.Left, span.Left), right = std::max(last.Right, span.Right);
      // Columns 10 to 20 of one row (10 pixels) and 12 to 30 of the next (18) join into 20 x 2 =
      // 40, so they merge from an overhead of 12.
      if (area(left, right, last.Top, y + 1) <=
          area(last.Left, last.Right, last.Top, last.Bottom) + (span.Right - span.Left) + overhead) {
        last = PictureRect{left, last.Top, right, y + 1};
        continue;
      }
    }
    rects.push_back(PictureRect{span.Left, y, span.Right, y + 1});
  }
  return rects;
}
