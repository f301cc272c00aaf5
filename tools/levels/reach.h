// Whether the quib can get at every countable berry of a level: PERM
// berries are walls it never breaks, every other berry can be cleared away.
#pragma once
#include <utility>
#include <vector>

#include "levels/levelfile.h"

// The countable berries (column, row) that no place the quib can fly to
// from below the grid touches.
std::vector<std::pair<int, int>> SealedBerries(const Grid& grid);
