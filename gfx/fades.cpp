// The fades and the pause: every step is one retrace. They work from
// GamePalette and never read the DAC back.
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "pc/bioskeys.h"
#include "soundkit/soundkit.h"

static uint8_t Working[768];

static void SetEntry(int i) { SetRGB(uint8_t(i), Working[3 * i], Working[3 * i + 1], Working[3 * i + 2]); }

// Each step raises every component still short of its target by one, so dim colours settle first.
// The pass that finds nothing to change still waits: a largest component of 63 takes 64 retraces.
void FadeIn(bool pollSound) {
  for (uint8_t& v : Working) v = 0;
  bool changed;
  do {
    changed = false;
    for (int i = 0; i <= 255; i++) {
      for (int c = 0; c < 3; c++) {
        if (Working[3 * i + c] < GamePalette[3 * i + c]) {
          Working[3 * i + c]++;
          changed = true;
        }
      }
      SetEntry(i);
    }
    if (pollSound) SoundKitPoll();
    WaitRetrace();
  } while (changed);
}

// Counts down in the Working copy, leaving GamePalette intact for a later FadeIn.
void FadeOut(bool pollSound) {
  for (int j = 0; j < 768; j++) Working[j] = GamePalette[j];
  if (pollSound) SoundKitPoll();
  bool changed;
  do {
    changed = false;
    for (int i = 0; i <= 255; i++) {
      for (int c = 0; c < 3; c++) {
        if (Working[3 * i + c] > 0) {
          Working[3 * i + c]--;
          changed = true;
        }
      }
      SetEntry(i);
    }
    if (pollSound) SoundKitPoll();
    WaitRetrace();
  } while (changed);
}

// Lasts at most 81 retraces. Keys pressed earlier are flushed first so that they cannot end it,
// and one retrace passes before a key is looked for.
void Pause(bool pollSound) {
  if (pollSound) SoundKitPoll();
  FlushKeys();
  int count = 0;
  for (;;) {
    count++;
    if (pollSound) SoundKitPoll();
    WaitRetrace();
    if (count > 80) break;
    if (BiosKeyWaiting()) break;
  }
}
