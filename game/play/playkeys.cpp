/*
 * Applies one frame's keys to the cheats, the quit flag, the selected slot and the banana's bend.
 * Only the slot number changes here; PlayFrame compares it afterwards and calls SelectSlot.
 */
#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/play/banana.h"
#include "game/play/gadgets.h"
#include "game/play/play.h"
#include "game/sound/sound.h"
#include "gfx/palette.h"
#include "input/keyboard.h"

// One step of a held arrow every 'frames' frames, through the shared counter.
static bool Repeat(uint8_t frames) {
  // With 6 frames a held key acts on the sixth frame, then on every sixth after it.
  if (++KeyRepeat < frames) return false;
  KeyRepeat = 0;
  return true;
}

void PlayKeys(uint8_t player) {
  if (CheatMode) {
    // F1 to F8 stand for gadget kinds 1 to 8.
    for (uint8_t k = 1; k <= 8; ++k)
      if (KeyState.F[k] && !GadgetTaken[player][k]) CatchGadget(player, k);
    if (KeyState.F[6] && !FizzActive) FizzReady[player] = true;
  }
  if (KeyState.Escape) {
    FreeEffects();
    FadeOut(false);
    *TurnQuit = true;
  }
  if (KeyState.Right && SelectedSlot < GadgetCount) {
    if (Repeat(6)) SelectedSlot++;
  } else if (KeyState.Left && SelectedSlot > 0) {
    if (Repeat(6)) SelectedSlot--;
  } else if (KeyState.Up && BananaBend > 1) {
    if (Repeat(3)) BananaBend--;
  } else if (KeyState.Down && BananaBend < 5) {
    if (Repeat(3)) BananaBend++;
  } else {
    KeyRepeat = 0;
  }
  FlushKeys();
}
