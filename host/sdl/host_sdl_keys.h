// SDL keys as the PC keyboard would have sent them (host_sdl_keys.cpp),
// for the window's keys and the game controllers' key buttons.
#pragma once
#include <SDL.h>

#include <cstdint>

// The set-1 scan code of a key and the character it types (0 for none);
// false for keys the PC keyboard does not have.
bool SdlKeyToPc(const SDL_Keysym& key, uint8_t& scanCode, uint8_t& character);
// PrintScreen and F12 save the picture; neither reaches the PC. Desktops
// take PrintScreen for themselves, and F12 is no key the game watches.
bool SdlIsScreenshotKey(SDL_Scancode code);
