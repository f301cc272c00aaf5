// Walls a player can tell at a glance: every PERM berry of every level
// shows the grey stone of kind WallKind, and no berry that can be broken
// ever shows it, not even one of the colours an INC-EXP or DEC-EXP berry
// runs through as it is hit.
#pragma once
#include <string>
#include <vector>

#include "levels/levelfile.h"

constexpr uint8_t WallKind = 11;

struct LookFault {
  int Column, Row;
  std::string What;  // what is wrong with it
};

// The cells of a grid that break the rule, row by row.
std::vector<LookFault> WallLookFaults(const Grid& grid);
