// Provisional pieces of the front end, replaced as the screens land.
#include "game/data/settings.h"
#include "game/front/front.h"
#include "game/startup.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "platform/bioskeys.h"

// The holding screen: Escape leaves through QuitProgram.
void TitleScreen() {
  FillBox(0, 0, 320, 200, 0);
  LoadGamePalette();
  PaletteShow();
  DrawText(20, 60, "SHOOTING", 68);
  DrawText(20, 100, "BRAMBOBERRY", 36);
  for (;;) {
    WaitRetrace();
    if (BiosKeyWaiting() && BiosReadKey() == 27) QuitProgram();
  }
}

void PlayGame(uint8_t, uint8_t) {}
