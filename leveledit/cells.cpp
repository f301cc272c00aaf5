/*
 * Turns the mouse state into a cell of EditGrid, shows that cell's values and paints it while a
 * button is held; the clipboard functions copy or clear whole grids. Painting goes straight into
 * EditGrid, and the drawing reads it back from there.
 */
#include "leveledit/editor.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "input/mouse.h"

void EditorMouseStep() {
  MouseRead();
  // The driver counts two units per screen pixel across but one down. X 639 becomes 319 and column
  // (319 - 66) / 14 = 18, which has no read-out and is clamped to 17 for painting.
  const int16_t x = int16_t(MouseX / 2);
  MouseX = x;
  const int16_t y = MouseY;
  // Truncating toward zero: the strip left of the grid and the top row of
  // pixels still count as column 0 and row 0.
  int column = (x - GridLeft) / CellPitch;
  int row = (y - GridTop) / CellPitch;
  if (column >= 0 && column < GridColumns && row >= 0 && row < GridRows) {
    EditorCellInfo(uint8_t(column), uint8_t(row));
  }
  if (!MouseButtons.Left && !MouseButtons.Right) return;
  // A click right of or below the grid paints its last column or row.
  column = std::clamp(column, 0, GridColumns - 1);
  row = std::clamp(row, 0, GridRows - 1);
  BerryCell& cell = EditGrid[column][row];
  // The right button wins when both are held. It only empties the kind; status and hits are still
  // written.
  cell.Kind = MouseButtons.Right ? 0 : SelectedKind;
  cell.Gadget = 0;
  cell.Status = SelectedStatus;
  cell.Hits = SelectedHits;
  EditorDrawGrid();
}

static std::string StatusReadOut(const BerryCell& cell) {
  if (cell.Kind == 0) return "zero";
  switch (cell.Status) {
    case StatusPerm: return "perm";
    case StatusExplode: return "exp";
    case StatusDecExp: return "D-E";
    case StatusIncExp: return "I-E";
    default: return "";
  }
}

static std::string HitsReadOut(const BerryCell& cell) {
  if (cell.Status == StatusPerm || cell.Kind == 0) return "z";
  // At most two digits fit the field, so 137 from a file shows as 13.
  return std::to_string(cell.Hits).substr(0, 2);
}

void EditorCellInfo(uint8_t column, uint8_t row) {
  const BerryCell& cell = EditGrid[column][row];
  // The box ends at x 145, just short of the title that start-up draws once at 150.
  FillBox(0, 184, 146, 16, 0);
  DrawSmallText(0, 184, "X-" + std::to_string(column));
  DrawSmallText(23, 184, "Y-" + std::to_string(row));
  DrawSmallText(46, 184, "Type-" + StatusReadOut(cell));
  DrawSmallText(106, 184, "Hits-" + HitsReadOut(cell));
}

void CopyToClipboard() { std::memcpy(EditClipboard, EditGrid, sizeof(Grid)); }
void ClearClipboard() { std::memset(EditClipboard, 0, sizeof(Grid)); }
// Changes only the grid in memory; the caller has to redraw it.
void PasteClipboard() { std::memcpy(EditGrid, EditClipboard, sizeof(Grid)); }
