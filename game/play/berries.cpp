/*
 * Draws the cells of LevelGrid and applies hits to them. Pixel positions become cell numbers by
 * subtracting the grid's corner and dividing by CellPitch. DrawCell and HitCell turn away cells
 * outside the grid themselves, so callers may name neighbours past the edge. A hit that liberates
 * a berry lowers BerriesLeft, scores through TurnScore, which must point at a score by then, and
 * adds an entry to the falling objects.
 */
#include "game/play/berries.h"

#include "game/play/falling.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "game/sound/sound.h"
#include "gfx/artwork.h"
#include "gfx/gfx.h"

uint16_t BerriesLeft;

constexpr int HighestPicturedKind = 120;

void DrawCell(int16_t column, int16_t row) {
  if (column < 0 || column >= GridColumns || row < 0 || row >= GridRows) return;
  int t = LevelGrid[column][row].Kind;
  // Kinds above 120 have no picture; they stay invisible.
  if (t == 0 || t > HighestPicturedKind) return;
  // Kind 1 gives q 1 and p 2, kind 11 gives q 1 and p 1, kind 12 gives q 2 and p 2, and kind 120
  // gives q 11 and p 11.
  int q = t > 11 ? t / 11 + 1 : 1;
  int p = t % 11 + 1;
  PutImage(int16_t(GridLeft + CellPitch * column), int16_t(GridTop + CellPitch * row), BerryPicture(q, p));
}

void RedrawCellsAround(double x, double y) {
  int row = Trunc(y - GridTop) / CellPitch;
  int col = Trunc(x - GridLeft) / CellPitch;
  if (row < GridRows) {
    DrawCell(int16_t(col), int16_t(row));
    if (col < GridColumns - 1) DrawCell(int16_t(col + 1), int16_t(row));
  }
  if (row < GridRows - 1) {
    DrawCell(int16_t(col), int16_t(row + 1));
    if (col < GridColumns - 1) DrawCell(int16_t(col + 1), int16_t(row + 1));
  }
}

void HitBerriesAtQuib(int16_t ix, uint8_t iy) {
  int row = (iy - GridTop) / CellPitch;
  int col = (ix - GridLeft) / CellPitch;
  // A quib not lined up with the cells reaches into the next row or column as well, so one call
  // hits up to four cells.
  bool rowSpill = (iy - GridTop) % CellPitch > 0;
  bool colSpill = (ix - GridLeft) % CellPitch > 0;
  HitCell(uint8_t(col), uint8_t(row), false);
  if (rowSpill) HitCell(uint8_t(col), uint8_t(row + 1), false);
  if (colSpill) HitCell(uint8_t(col + 1), uint8_t(row), false);
  if (rowSpill && colSpill) HitCell(uint8_t(col + 1), uint8_t(row + 1), false);
}

void HitCell(uint8_t column, uint8_t row, bool silent) {
  if (column >= GridColumns || row >= GridRows) return;
  BerryCell& k = LevelGrid[column][row];
  if (k.Status == StatusIncExp && k.Kind != 0) {
    if (!silent) PlaySound(EffectBoing);
    // Kind 11 with 3 hits left goes to kind 1 with 2, then to kind 2 with 1. The third hit keeps
    // the kind and sets StatusExplode, which the last block handles in the same call, so that
    // block has to come after these.
    if (k.Hits > 1) {
      k.Kind = uint8_t(k.Kind + 1);
      if (k.Kind == 12) k.Kind = 1;
    }
    if (k.Hits > 0) k.Hits--;
    if (k.Hits == 0) k.Status = StatusExplode;
    BananaHitsSinceBerry = 0;
  }
  if (k.Status == StatusDecExp && k.Kind != 0) {
    if (!silent) PlaySound(EffectBoing);
    if (k.Hits > 1) {
      k.Kind = uint8_t(k.Kind - 1);
      if (k.Kind == 0) k.Kind = 11;
    }
    if (k.Hits > 0) k.Hits--;
    if (k.Hits == 0) k.Status = StatusExplode;
    BananaHitsSinceBerry = 0;
  }
  if (k.Status == StatusPerm && k.Kind != 0 && !silent) PlaySound(EffectBoing);
  if (k.Kind != 0 && k.Status == StatusExplode) {
    PlaySound(silent ? EffectRaspHigh : EffectOoh);
    BananaHitsSinceBerry = 0;
    BerriesLeft--;
    *TurnScore += 5;
    // A full table liberates the berry without a falling object.
    if (FallingCount < FallingCapacity) {
      int16_t kind = k.Gadget;
      if (kind == 0) {
        // Without a gadget, kinds 1 to 10 fall as 17 to 26; kind 11 would give 16 and becomes 24.
        kind = int16_t(k.Kind % 11 + 16);
        if (kind == 16) kind = 24;
      }
      // Entry 0 of the table is unused, so the count rises before the entry is written.
      FallingCount++;
      FallingObjects[FallingCount] = {int16_t(GridLeft + CellPitch * column), int16_t(CellPitch * row), kind, 0};
    }
    k.Kind = 0;
  }
}
