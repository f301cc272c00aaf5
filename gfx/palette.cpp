// The game palette and the instant palette operations. All DAC access
// goes through SetRGB.
#include "gfx/palette.h"

#include <cstring>

#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "pc/bioskeys.h"

uint8_t GamePalette[768];

void LoadGamePalette() { std::memcpy(GamePalette, StoredPalette, sizeof GamePalette); }

void PaletteBlack() {
  for (int i = 0; i <= 255; i++) SetRGB(uint8_t(i), 0, 0, 0);
}

void PaletteShow() {
  for (int i = 0; i <= 255; i++) SetRGB(uint8_t(i), GamePalette[3 * i], GamePalette[3 * i + 1], GamePalette[3 * i + 2]);
}

void FlushKeys() { BiosFlushKeys(); }
