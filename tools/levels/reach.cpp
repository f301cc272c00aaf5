#include "tools/levels/reach.h"

#include <algorithm>

// The quib's collision box: its top-left corner flies within x 63..307 and
// y 4 downward; the pixels it samples span ten by ten. Cell pictures are
// 13 x 13 at (66 + 14c, 1 + 14r), so the one-pixel gaps between them are
// far too narrow to pass.
constexpr int MinX = 63, MaxX = 307, MinY = 4, MaxY = 170, Box = 10;
constexpr int Width = MaxX - MinX + 1, Height = MaxY - MinY + 1;

static int CellLeft(int column) { return 66 + 14 * column; }
static int CellTop(int row) { return 1 + 14 * row; }

// True when the box at (x, y), grown by 'margin' on every side (shrunk when
// negative), overlaps the picture of cell (column, row).
static bool BoxMeetsCell(int x, int y, int margin, int column, int row) {
  return x - margin <= CellLeft(column) + 12 && x + Box - 1 + margin >= CellLeft(column) &&
         y - margin <= CellTop(row) + 12 && y + Box - 1 + margin >= CellTop(row);
}

// The cells a box at (x, y) grown by 'margin' can overlap.
template <typename Visit>
static void ForCellsNear(int x, int y, int margin, Visit visit) {
  const int firstColumn = std::max(0, (x - margin - 66) / 14 - 1);
  const int firstRow = std::max(0, (y - margin - 1) / 14 - 1);
  for (int column = firstColumn; column <= std::min(GridColumns - 1, firstColumn + 2); ++column)
    for (int row = firstRow; row <= std::min(GridRows - 1, firstRow + 2); ++row)
      if (BoxMeetsCell(x, y, margin, column, row)) visit(column, row);
}

std::vector<std::pair<int, int>> SealedBerries(const Grid& grid) {
  auto wall = [&](int column, int row) {
    return grid[column][row].Kind != 0 && grid[column][row].Status == StatusPerm;
  };
  std::vector<bool> free(size_t(Width) * Height), reached(free.size());
  for (int y = MinY; y <= MaxY; ++y)
    for (int x = MinX; x <= MaxX; ++x) {
      bool blocked = false;
      ForCellsNear(x, y, 0, [&](int column, int row) { blocked = blocked || wall(column, row); });
      free[size_t(y - MinY) * Width + (x - MinX)] = !blocked;
    }

  // Flood the free places from the bottom row, well below the grid.
  std::vector<std::pair<int, int>> todo;
  for (int x = MinX; x <= MaxX; ++x) todo.emplace_back(x, MaxY);
  bool touched[GridColumns][GridRows] = {};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x < MinX || x > MaxX || y < MinY || y > MaxY) continue;
    const size_t at = size_t(y - MinY) * Width + (x - MinX);
    if (!free[at] || reached[at]) continue;
    reached[at] = true;
    // A hit needs two of a side's samples on the picture: a box that only
    // grazes a corner, past two walls meeting there, hits nothing.
    ForCellsNear(x, y, -1, [&](int column, int row) { touched[column][row] = true; });
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }

  std::vector<std::pair<int, int>> sealed;
  for (int row = 0; row < GridRows; ++row)
    for (int column = 0; column < GridColumns; ++column)
      if (grid[column][row].Kind != 0 && grid[column][row].Status != StatusPerm && !touched[column][row])
        sealed.emplace_back(column, row);
  return sealed;
}
