// The game palette, the fades, the pause and the emptying of the key buffer.
#pragma once
#include <cstdint>

extern uint8_t GamePalette[768];  // 6-bit values, what the fades and PaletteShow set

// GamePalette from the compiled-in start-up palette: both programs at
// start-up, the game before each screen it fades in.
void LoadGamePalette();
// Every DAC entry black, at once: before a screen is drawn to fade in.
void PaletteBlack();
// Every DAC entry from GamePalette, at once.
void PaletteShow();
// Empties the BIOS keyboard buffer: before a wait for a fresh key.
void FlushKeys();

// In fades.cpp (the editor links none of these). Each step is one retrace;
// 'pollSound' polls the sound kit at every step.
// From black up to GamePalette, one 6-bit step a retrace.
void FadeIn(bool pollSound);
// From GamePalette down to black, one step a retrace.
void FadeOut(bool pollSound);
// Waits up to 81 retraces, until a key is in the buffer (emptied first).
void Pause(bool pollSound);
