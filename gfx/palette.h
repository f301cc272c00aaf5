// The game palette, the fades, the pause and the emptying of the key buffer.
#pragma once
#include <cstdint>

extern uint8_t GamePalette[768];

void LoadGamePalette();
void PaletteBlack();
void PaletteShow();
void FlushKeys();

// In fades.cpp (the editor links none of these).
void FadeIn(bool pollSound);
void FadeOut(bool pollSound);
void Pause(bool pollSound);
