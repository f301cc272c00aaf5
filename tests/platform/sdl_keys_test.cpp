// What the real keyboard sends: SDL keys as set-1 scan codes and the
// characters the BIOS would type for them.
#include <gtest/gtest.h>

#include "host/sdl/host_sdl_keys.h"

// The braces zero the fields that are not set here, so a case depends on three things alone: the
// physical key, the symbol the layout gives it, and the modifier bits.
static SDL_Keysym Key(SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym key{};
  key.scancode = code;
  key.sym = sym;
  key.mod = mod;
  return key;
}

// The scan code must follow the physical key and the character the layout's symbol. The modifiers
// then change the character but not the scan code: shift and caps lock cancel each other on a
// letter, and Ctrl with C gives 3, the letter's place in the alphabet. Keys that type nothing give
// character 0.
TEST(SdlKeys, ScanCodesAndCharacters) {
  const struct {
    SDL_Keysym Key;
    int Scan, Character;
  } cases[] = {
      {Key(SDL_SCANCODE_A, SDLK_a), 0x1E, 'a'},
      {Key(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), 0x1E, 'A'},
      {Key(SDL_SCANCODE_A, SDLK_a, KMOD_CAPS), 0x1E, 'A'},
      {Key(SDL_SCANCODE_A, SDLK_a, KMOD_CAPS | KMOD_RSHIFT), 0x1E, 'a'},
      {Key(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), 0x2E, 3},
      {Key(SDL_SCANCODE_Z, SDLK_y), 0x2C, 'y'},  // a German layout: the character follows the layout
      {Key(SDL_SCANCODE_1, SDLK_1), 0x02, '1'},
      {Key(SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT), 0x02, '!'},
      {Key(SDL_SCANCODE_0, SDLK_0), 0x0B, '0'},
      {Key(SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_LSHIFT), 0x35, '?'},
      {Key(SDL_SCANCODE_SPACE, SDLK_SPACE), 0x39, ' '},
      {Key(SDL_SCANCODE_RETURN, SDLK_RETURN), 0x1C, 13},
      {Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), 0x0E, 8},
      {Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), 0x01, 27},
      {Key(SDL_SCANCODE_UP, SDLK_UP), 0x48, 0},
      {Key(SDL_SCANCODE_LEFT, SDLK_LEFT), 0x4B, 0},
      {Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT), 0x4D, 0},
      {Key(SDL_SCANCODE_DOWN, SDLK_DOWN), 0x50, 0},
      {Key(SDL_SCANCODE_F1, SDLK_F1), 0x3B, 0},
      {Key(SDL_SCANCODE_F10, SDLK_F10), 0x44, 0},
      {Key(SDL_SCANCODE_DELETE, SDLK_DELETE), 0x53, 0},
      {Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), 0x2A, 0},
      {Key(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT), 0x36, 0},
      {Key(SDL_SCANCODE_RCTRL, SDLK_RCTRL), 0x1D, 0},
      {Key(SDL_SCANCODE_LALT, SDLK_LALT), 0x38, 0},
  };
  for (const auto& c : cases) {
    // The character starts at 0xFF so that an expected 0 must really be written by the call. The
    // scan code can start at 0, as no case expects that.
    uint8_t scan = 0, character = 0xFF;
    ASSERT_TRUE(SdlKeyToPc(c.Key, scan, character)) << SDL_GetScancodeName(c.Key.scancode);
    EXPECT_EQ(scan, c.Scan) << SDL_GetScancodeName(c.Key.scancode);
    EXPECT_EQ(character, c.Character) << SDL_GetScancodeName(c.Key.scancode);
  }
}

// PrintScreen and F12 are the window's screenshot keys; the keys beside
// them are the PC's.
TEST(SdlKeys, ScreenshotKeys) {
  EXPECT_TRUE(SdlIsScreenshotKey(SDL_SCANCODE_PRINTSCREEN));
  EXPECT_TRUE(SdlIsScreenshotKey(SDL_SCANCODE_F12));
  // These must be refused, or the window would take keys that belong to the program.
  for (SDL_Scancode code : {SDL_SCANCODE_F11, SDL_SCANCODE_F10, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_P})
    EXPECT_FALSE(SdlIsScreenshotKey(code)) << SDL_GetScancodeName(code);
}

// Only the return value counts for a refused key. Both outputs are left uninitialised, so don't
// read them here.
TEST(SdlKeys, KeysThePcDoesNotHave) {
  uint8_t scan, character;
  EXPECT_FALSE(SdlKeyToPc(Key(SDL_SCANCODE_LGUI, SDLK_LGUI), scan, character));
  EXPECT_FALSE(SdlKeyToPc(Key(SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP), scan, character));
}
