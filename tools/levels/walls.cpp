#include "tools/levels/walls.h"

// The hits after which the berry's picture first turns into the wall's;
// 0 when it never does. A berry changes its kind at every hit while more
// than one hit is left (the game's HitCell): up from 11 to 1, down from 1
// to 11.
static int HitsToWallLook(const BerryCell& cell) {
  if (cell.Status != StatusIncExp && cell.Status != StatusDecExp) return 0;
  uint8_t kind = cell.Kind;
  for (int hit = 1; hit < cell.Hits && kind != 0; ++hit) {
    if (cell.Status == StatusIncExp) {
      if (++kind == 12) kind = 1;
    } else if (--kind == 0) {
      kind = 11;
    }
    if (kind == WallKind) return hit;
  }
  return 0;
}

std::vector<LookFault> WallLookFaults(const Grid& grid) {
  std::vector<LookFault> faults;
  for (int row = 0; row < GridRows; ++row)
    for (int column = 0; column < GridColumns; ++column) {
      const BerryCell& cell = grid[column][row];
      if (cell.Kind == 0) continue;
      if (cell.Status == StatusPerm && cell.Kind != WallKind)
        faults.push_back(
            {column, row, "wall of kind " + std::to_string(cell.Kind) + ", not " + std::to_string(WallKind)});
      else if (cell.Status != StatusPerm && cell.Kind == WallKind)
        faults.push_back({column, row, "berry that is no wall has the look of a wall"});
      else if (const int hits = HitsToWallLook(cell))
        faults.push_back(
            {column, row,
             "berry takes the look of a wall after " + std::to_string(hits) + (hits == 1 ? " hit" : " hits")});
    }
  return faults;
}
