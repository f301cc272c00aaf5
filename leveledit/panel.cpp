/*
 * Draws the left panel from the values passed in and the grid from EditGrid, both choosing berry
 * pictures by the same rule. Nothing is remembered between calls, so each call repaints its whole
 * area.
 */
#include "leveledit/editor.h"

#include <string>

#include "gfx/artwork.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "input/mouse.h"

// The game's picture choice. The 121 berry pictures end at kind 120; higher
// kinds (only a file edited by other means holds them) have no picture.
static const Image* KindPicture(uint8_t kind) {
  if (kind == 0 || kind > 120) return nullptr;
  // Eleven pictures to a row: kind 12 is row 2, column 2, and kind 120 row 11, column 11. Kind 11
  // is the exception, kept in row 1 at column 1, where the division would give row 2.
  const int column = kind % 11 + 1;
  const int row = kind <= 11 ? 1 : kind / 11 + 1;
  return BerryPicture(row, column);
}

static const char* const StatusWords[4] = {"2.PERM", "2.EXPLODE", "2.DEC-EXP", "2.INC-EXP"};
static const char* const KeyHelp[5] = {"S-SAVE", "L-LOAD", "C-COPY", "P-PASTE", "X-CLRBUF"};

void EditorStatusPanel(uint8_t kind, uint8_t status, uint8_t hits, uint8_t level) {
  FillBox(0, 0, 65, 169, 0);
  DrawSmallText(0, 0, "STATUS");
  DrawSmallText(0, 25, "1.");
  if (const Image* picture = KindPicture(kind)) PutImage(20, 20, picture);
  // The status indexes the four words unchecked, so it must be 0 to 3.
  DrawSmallText(0, 40, StatusWords[status]);
  DrawSmallText(0, 55, "3.HITS-" + std::to_string(hits));
  for (int i = 0; i < 5; ++i) DrawSmallText(0, uint8_t(85 + 15 * i), KeyHelp[i]);
  DrawSmallText(0, 160, "LEVEL " + std::to_string(level));
}

void EditorDrawGrid() {
  // Hides are counted, so a caller that has hidden the pointer itself keeps it hidden past the
  // show below.
  MouseHide();
  for (int column = 0; column < GridColumns; ++column) {
    for (int row = 0; row < GridRows; ++row) {
      const int16_t x = int16_t(GridLeft + CellPitch * column), y = int16_t(GridTop + CellPitch * row);
      if (const Image* picture = KindPicture(EditGrid[column][row].Kind)) {
        PutImage(x, y, picture);
      } else {
        FillBox(x, y, 14, 14, 0);
      }
    }
  }
  MouseShow();
}
