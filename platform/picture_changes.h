// What changed between two pictures of mode 13h as they look on the
// screen, so that a host converts and sends only that.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/vga.h"

using ChangedRows = std::array<bool, ScreenHeight>;

// Marks the rows of 'frame' seen through 'dac' that look different from
// 'shown' seen through 'shownDac' (768 values each): a pixel with another
// index, or one whose colour changed. Only the low 6 bits of a DAC value
// are shown, and a colour no pixel uses changes nothing. Returns whether
// any row changed.
bool FindChangedRows(const uint8_t* shown, const uint8_t* shownDac, const uint8_t* frame, const uint8_t* dac,
                     ChangedRows& changed);

// A run of marked lines, [First, End).
struct LineBand {
  int First, End;
};

// The runs of true among 'count' flags, top to bottom.
std::vector<LineBand> MarkedBands(const bool* marked, int count);
