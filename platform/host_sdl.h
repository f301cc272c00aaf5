// Pieces of the SDL host shared between its files.
#pragma once
#include <SDL.h>

#include <cstdint>

// The set-1 scan code of a key and the character it types (0 for none);
// false for keys the PC keyboard does not have.
bool SdlKeyToPc(const SDL_Keysym& key, uint8_t& scanCode, uint8_t& character);
