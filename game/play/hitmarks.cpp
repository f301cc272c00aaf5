// The hit marks assist: over the shown picture (never into the screen the
// quib reads back), each tough berry gets a white dot for every hit it
// still needs, up to eight, in two rows of four along its lower edge, so
// that players who cannot tell the berry colours apart see how far along
// a berry is. Only berries the screen shows get them (not on the tired
// banana's screen, say). With the assist off nothing is drawn.
#include "game/play/berries.h"
#include "game/play/playergrids.h"
#include "gfx/gfx.h"
#include "pc/controls.h"

static void Dot(int16_t x, int16_t y) {
  FillBox(x, y, 3, 3, 0);
  PutPixel(int16_t(x + 1), int16_t(y + 1), 15);
}

void DrawHitMarks(uint8_t frame[64000]) {
  if (!Controls.HitMarks || !ControlsPlaying()) return;
  uint8_t* const screen = GfxSwapTarget(frame);
  for (int column = 0; column < GridColumns; ++column) {
    for (int row = 0; row < GridRows; ++row) {
      const BerryCell& cell = LevelGrid[column][row];
      if (cell.Kind == 0 || (cell.Status != StatusDecExp && cell.Status != StatusIncExp)) continue;
      const int16_t x = int16_t(GridLeft + CellPitch * column), y = int16_t(GridTop + CellPitch * row);
      if (frame[(y + 6) * 320 + x + 6] == 0) continue;  // the middle of the berry's picture
      for (int hit = 0; hit < cell.Hits && hit < 8; ++hit)
        Dot(int16_t(x + 1 + 3 * (hit % 4)), int16_t(y + 10 - 3 * (hit / 4)));
    }
  }
  GfxSwapTarget(screen);
}
