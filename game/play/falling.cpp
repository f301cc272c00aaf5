/*
 * Keeps the falling berries and gadgets in entries 1 to FallingCount and runs them once a frame.
 * UpdateFalling wipes each object, moves it down one pixel, and either settles the catch or draws
 * it anew, then closes the gaps. QuibVsFalling starts a berry's burst, and later UpdateFalling
 * calls play the burst and retire the entry.
 */
#include "game/play/falling.h"

#include <cstring>

#include "game/play/banana.h"
#include "game/play/berries.h"
#include "game/play/gadgets.h"
#include "game/play/play.h"
#include "game/sound/sound.h"
#include "gfx/artwork.h"
#include "gfx/gfx.h"

FallingObject FallingObjects[FallingCapacity + 1];
uint8_t FallingCount = 0;
uint8_t FramePhase = 1;

void ClearFallingObjects() { std::memset(FallingObjects, 0, sizeof FallingObjects); }

constexpr int16_t CatchLine = 170;

void UpdateFalling(uint8_t player) {
  // Removals are only marked here and carried out after the loop, so the indexes stay valid while
  // it runs.
  bool removed[FallingCapacity + 1] = {};
  for (int i = 1; i <= FallingCount; ++i) {
    FallingObject& o = FallingObjects[i];
    FillBox(o.X, o.Y, 13, 13, 0);
    RedrawCellsAround(o.X, uint8_t(o.Y));
    o.Y++;
    if (o.Y >= CatchLine) {
      removed[i] = true;
      int16_t reach = BananaStretched ? 84 : 42;
      // With BananaX at 100, objects at x 88 to 141 are caught, or up to 183 when stretched.
      if (BananaX - 12 <= o.X && o.X < BananaX + reach) {
        // CatchGadget returns at once for kinds above 8, so a berry only brings the points below.
        CatchGadget(player, uint8_t(o.Kind));
        if (o.Kind >= 16) {
          PlaySound(EffectCaught);
          *TurnScore += 10;
        }
      }
      o = {0, 0, 0, 0};
    }
    if (o.Y < CatchLine && o.X > 0) {
      if (o.Kind >= 1 && o.Kind <= 8)
        PutImage(o.X, o.Y, GadgetIcons[o.Kind]);
      else if (o.Kind >= 16)
        PutImageKeyed(o.X, o.Y, BerryPicture(FramePhase, o.Kind - 15));
    }
    if (o.Burst != 0) {
      PutImage(o.X, o.Y, BerryPicture(o.Burst, o.Kind - 15));
      // The burst advances on one frame in three; going from 4 to 11 takes seven steps, about 21
      // frames.
      if (FramePhase == 2) o.Burst++;
      if (o.Burst >= 11) {
        o.Burst = 0;
        FillBox(o.X, o.Y, 14, 14, 0);
        RedrawCellsAround(o.X, o.Y);
        removed[i] = true;
        o.X = o.Y = o.Kind = 0;
      }
    }
  }
  // Close the gaps, keeping the order in which the objects were liberated.
  int kept = 0;
  for (int i = 1; i <= FallingCount; ++i)
    if (!removed[i]) FallingObjects[++kept] = FallingObjects[i];
  for (int i = kept + 1; i <= FallingCount; ++i) FallingObjects[i] = {0, 0, 0, 0};
  FallingCount = uint8_t(kept);
}

void QuibVsFalling(int16_t ix, uint8_t iy, bool& left, bool& right, bool& bottom, bool& top, double& vx, double& vy) {
  for (int i = 1; i <= FallingCount; ++i) {
    const FallingObject& o = FallingObjects[i];
    if (o.X == 0 || o.Burst > 8) continue;
    bool overlap = ix + 10 >= o.X && o.X + 16 > ix && iy + 10 > o.Y && o.Y + 16 > iy;
    if (!overlap) continue;
    // The first overlapping object uses up a blocked side, and the speed is turned only if it
    // points to that side. A gadget turns the quib too, but BurstFalling leaves it falling.
    if (left) {
      BurstFalling(i);
      left = false;
      if (vx < 0) vx = -vx;
    }
    if (right) {
      BurstFalling(i);
      right = false;
      if (vx > 0) vx = -vx;
    }
    if (bottom) {
      BurstFalling(i);
      bottom = false;
      if (vy > 0) vy = -vy;
    }
    if (top) {
      BurstFalling(i);
      top = false;
      if (vy < 0) vy = -vy;
    }
  }
}

void BurstFalling(int i) {
  FallingObject& o = FallingObjects[i];
  if (o.Burst == 0 && o.Kind >= 16) {
    o.Burst = 4;
    PlaySound(EffectSquish);
  }
}
