/*
 * Runs the gadgets from catch to effect. CatchGadget puts a new kind into the player's next slot
 * or applies it at once, SelectSlot switches the highlight and the banana's look, and UseGadget
 * acts on the selected slot. The laser and the fizz outlive the button press: UseGadget only sets
 * their position and active flag, and the frame loop then moves them until they clear the flag.
 * Both hit berries through HitCell and redraw the cells they have passed over.
 */
#include "game/play/gadgets.h"

#include <cmath>

#include "game/data/players.h"
#include "game/play/banana.h"
#include "game/play/berries.h"
#include "game/play/panel.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "game/sound/sound.h"
#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "input/mouse.h"

uint8_t GadgetCount;
uint8_t SelectedSlot;
int16_t IconColumn, IconRow;
bool LaserActive;
int16_t LaserX;
uint8_t LaserY;
bool FizzActive;
int16_t FizzX;
uint8_t FizzY;
uint8_t KeyRepeat;

enum GadgetKind : uint8_t {
  Stretcher = 1,
  Laser = 2,
  ExtraLife = 3,
  NuclearBomb = 4,
  GrimbosRevenge = 5,
  MrFizz = 6,
  RadioBanana = 7,
  RadioQuib = 8,
};

void DrawInventoryIcon(uint8_t kind) {
  PutImage(int16_t(3 + IconColumn), int16_t(160 + IconRow), GadgetIcons[kind]);
  HLine(int16_t(3 + IconColumn), int16_t(173 + IconRow), 13, 0);
  IconColumn += 15;
  // Three icons fill a row at offsets 0, 15 and 30; the fourth starts the next row 15 pixels down.
  if (IconColumn == 45) {
    IconColumn = 0;
    IconRow += 15;
  }
}

void CatchGadget(uint8_t player, uint8_t kind) {
  // Falling berries arrive here with kinds from 17 up, which have no place among the gadgets.
  if (kind > 8) return;
  if (!GadgetTaken[player][kind]) {
    switch (kind) {
      case Stretcher:
      case Laser:
      case NuclearBomb:
      case MrFizz:
      case RadioBanana:
      case RadioQuib:
        PlaySound(EffectBonus);
        if (kind == Stretcher || kind == Laser) *TurnScore += 10;
        DrawInventoryIcon(kind);
        if (kind == MrFizz) FizzReady[player] = true;
        GadgetCount++;
        GadgetSlots[player][GadgetCount] = kind;
        // The first gadget of a level is selected at once.
        if (GadgetCount == 1) {
          SelectedSlot = 1;
          SelectSlot(player, 0, 1);
        }
        break;
      case ExtraLife:
        PlaySound(EffectBonus);
        ++*TurnLives;
        DrawNumber(52, 77, *TurnLives);
        *TurnScore += 10;
        break;
      case GrimbosRevenge:
        PlaySound(EffectBonus);
        MirrorControls();
        break;
    }
  }
  // This also marks the kinds that take no slot, so a second catch of any kind does nothing until
  // EndLevel clears the marks.
  GadgetTaken[player][kind] = true;
}

void HighlightSlot(uint8_t slot, uint8_t colour) {
  // Slot 5 is column 1 of row 1, so its line starts at x 18, y 188, on the line DrawInventoryIcon
  // blanked under the icon.
  if (slot > 0) HLine(int16_t(3 + 15 * ((slot - 1) % 3)), int16_t(173 + 15 * ((slot - 1) / 3)), 13, colour);
}

void SelectSlot(uint8_t player, uint8_t oldSlot, uint8_t newSlot) {
  if (oldSlot > 0) HighlightSlot(oldSlot, 0);
  HighlightSlot(newSlot, 14);
  // Slot 0 means no selection: nothing is highlighted and the banana gets its normal width and
  // look.
  uint8_t g = newSlot > 0 ? GadgetSlots[player][newSlot] : 0;
  BananaLaserLook = g == Laser;
  EraseBanana(BananaX, BananaStretched);
  if (g == Stretcher)
    StretchBanana();
  else
    UnstretchBanana();
}

void UseGadget(uint8_t player) {
  switch (GadgetSlots[player][SelectedSlot]) {
    case Laser:
      // The button may be held for many frames; without the LaserActive test each of them would
      // pull the shot back to the banana.
      if (!LaserActive && !QuibOnBanana) {
        LaserX = BananaX + 16;
        LaserY = 170;
        LaserActive = true;
        PlaySound(EffectShot);
      }
      break;
    case NuclearBomb: LevelComplete = true; break;
    case MrFizz:
      if (FizzReady[player]) {
        FizzX = BananaX + 8;
        FizzY = 160;
        FizzActive = true;
        FizzReady[player] = false;
        PlaySound(EffectRasp);
      }
      break;
    // The quib rests 16 pixels right of the banana's edge, hence the offset. The banana itself
    // follows from the next MouseRead on, under its 8-pixel limit.
    case RadioBanana: MouseMoveTo(uint16_t(2 * Trunc(QuibX - 16)), 200); break;
    case RadioQuib: {
      double S = QuibSpeedSq;
      // With S 4 and the quib 64 pixels to the left of the target, vx 2 is cut to 1.6 and the
      // vertical speed becomes sqrt(4 - 2.56) = 1.2.
      double vx = (BananaX + 16 - QuibX) / 32;
      // Only rightward speeds are limited.
      if (vx >= 0.8 * std::sqrt(S)) vx = 0.8 * std::sqrt(S);
      QuibVX = vx;
      // A leftward vx of -3 with S 4 would put -5 under the root; fabs keeps the result a number.
      if (QuibVY > 0) QuibVY = std::sqrt(std::fabs(S - vx * vx));
      if (QuibVY < 0) QuibVY = -std::sqrt(std::fabs(S - vx * vx));
      break;
    }
    default: break;
  }
}

static void PutLaserPixels(uint8_t colour) {
  PutPixel(LaserX, LaserY, colour);
  PutPixel(LaserX, int16_t(LaserY + 2), colour);
  PutPixel(int16_t(LaserX + 7), LaserY, colour);
  PutPixel(int16_t(LaserX + 7), int16_t(LaserY + 2), colour);
}

void MoveLaser() {
  PutLaserPixels(0);
  // From 170 in steps of 5 the shot reaches 5 and then 0, where it ends before the unsigned value
  // can wrap.
  LaserY = uint8_t(LaserY - 5);
  if (LaserY > 2) {
    PutLaserPixels(180);
    int row = (LaserY - GridTop) / CellPitch;
    int cA = (LaserX - GridLeft) / CellPitch;
    int cB = (LaserX + 11 - GridLeft) / CellPitch;  // the second beam, reckoned 11 pixels on as the DOS game did
    // The row test comes first so that no cell below the grid is read.
    if (row < GridRows && (LevelGrid[cA][row].Kind != 0 || LevelGrid[cB][row].Kind != 0)) {
      PutLaserPixels(0);
      // When both beams are in one column, the berry takes one hit, not two.
      if (cB != cA) HitCell(uint8_t(cB), uint8_t(row), false);
      HitCell(uint8_t(cA), uint8_t(row), false);
      LaserActive = false;
    }
  }
  if (LaserY <= 2) LaserActive = false;
  RedrawCellsAround(LaserX, LaserY);
}

void MoveFizz() {
  FillBox(FizzX, FizzY, 27, 23, 0);
  FizzY = uint8_t(FizzY - 2);
  if (FizzY < 2) {
    PlaySound(EffectRaspLow);
    FizzActive = false;
  }
  // The wipe above also blanked berries, so their cells are redrawn, on the fizz's last step too.
  RedrawCellsAround(FizzX, FizzY);
  RedrawCellsAround(FizzX, FizzY + 16);
  if ((FizzX - GridLeft) % CellPitch > 5) {
    RedrawCellsAround(FizzX + 16, FizzY);
    RedrawCellsAround(FizzX + 16, FizzY + 16);
  }
}

void FizzBlast() {
  PutImageKeyed(FizzX, FizzY, FizzPicture);
  int col = (FizzX - GridLeft) / CellPitch;
  int row = (FizzY - GridTop) / CellPitch;
  // These cells are hit again on every frame the fizz is over them, so a tough berry loses one hit
  // per frame.
  HitCell(uint8_t(col), uint8_t(row), true);
  HitCell(uint8_t(col), uint8_t(row + 1), true);
  HitCell(uint8_t(col + 1), uint8_t(row), true);
  HitCell(uint8_t(col + 1), uint8_t(row + 1), true);
  if ((FizzX - GridLeft) % CellPitch > 5) {
    HitCell(uint8_t(col + 2), uint8_t(row + 1), true);
    HitCell(uint8_t(col + 2), uint8_t(row), true);
  }
}
