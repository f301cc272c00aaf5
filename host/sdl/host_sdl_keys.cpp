// SDL keys as the PC keyboard would have sent them: set-1 scan codes and
// the characters the BIOS would have typed, with shift and ctrl applied.
#include <cctype>
#include <cstring>

#include "host/sdl/host_sdl_keys.h"

// Goes by the key's position, not by what the desktop's layout prints on it. Two runs of keys are
// computed and the rest are looked up; several SDL keys may share one code, as both Enter keys do.
static uint8_t ScanCodeOf(SDL_Scancode code) {
  // F1 to F10 are consecutive on both sides, so F10 gives 0x3B + 9 = 0x44. F11 and F12 do not
  // continue that run and stand in the table.
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F10) return uint8_t(0x3B + (code - SDL_SCANCODE_F1));
  // SDL orders the digits 1 to 9 and then 0, as the PC does, so 0 gives 0x0B.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) return uint8_t(0x02 + (code - SDL_SCANCODE_1));
  // clang-format off
  static const struct { SDL_Scancode Sdl; uint8_t Pc; } Table[] = {
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_MINUS, 0x0C}, {SDL_SCANCODE_EQUALS, 0x0D},
      {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F}, {SDL_SCANCODE_Q, 0x10},
      {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13}, {SDL_SCANCODE_T, 0x14},
      {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17}, {SDL_SCANCODE_O, 0x18},
      {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
      {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
      {SDL_SCANCODE_RCTRL, 0x1D}, {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F},
      {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21}, {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23},
      {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25}, {SDL_SCANCODE_L, 0x26},
      {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},
      {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B}, {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F}, {SDL_SCANCODE_B, 0x30},
      {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
      {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_KP_DIVIDE, 0x35},
      {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},
      {SDL_SCANCODE_RALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39}, {SDL_SCANCODE_CAPSLOCK, 0x3A},
      {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46},
      {SDL_SCANCODE_HOME, 0x47}, {SDL_SCANCODE_KP_7, 0x47}, {SDL_SCANCODE_UP, 0x48},
      {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_PAGEUP, 0x49}, {SDL_SCANCODE_KP_9, 0x49},
      {SDL_SCANCODE_KP_MINUS, 0x4A}, {SDL_SCANCODE_LEFT, 0x4B}, {SDL_SCANCODE_KP_4, 0x4B},
      {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_RIGHT, 0x4D}, {SDL_SCANCODE_KP_6, 0x4D},
      {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_END, 0x4F}, {SDL_SCANCODE_KP_1, 0x4F},
      {SDL_SCANCODE_DOWN, 0x50}, {SDL_SCANCODE_KP_2, 0x50}, {SDL_SCANCODE_PAGEDOWN, 0x51},
      {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_INSERT, 0x52}, {SDL_SCANCODE_KP_0, 0x52},
      {SDL_SCANCODE_DELETE, 0x53}, {SDL_SCANCODE_KP_PERIOD, 0x53}, {SDL_SCANCODE_F11, 0x57},
      {SDL_SCANCODE_F12, 0x58},
  };
  // clang-format on
  for (const auto& entry : Table) {
    if (entry.Sdl == code) return entry.Pc;
  }
  // No entry uses 0, so it can mean that the PC has no such key.
  return 0;
}

// The keys whose scan code the BIOS puts in the buffer as an extended key
// even when they type something on the numeric keypad.
static bool IsKeypadMotion(SDL_Scancode code) {
  // SDL numbers these keys 1 to 9, 0, period without a gap, so the range covers just the keys that
  // Num Lock switches.
  return code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_PERIOD && !(SDL_GetModState() & KMOD_NUM);
}

// The order of the tests matters: keys with a fixed character come first, then the keypad, then
// letters and signs. Those last go by key.sym, which follows the desktop's layout, while the scan
// code does not.
static uint8_t CharacterOf(const SDL_Keysym& key) {
  // The two strings run in parallel: the character at an index in Plain becomes the one at the
  // same index in Shifted, such as 2 and @ at index 2. A change to one needs the same change in
  // the other.
  static const char Plain[] = "`1234567890-=[]\\;',./";
  static const char Shifted[] = "~!@#$%^&*()_+{}|:\"<>?";
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  switch (key.scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_TAB: return 9;
    case SDL_SCANCODE_SPACE: return ' ';
    case SDL_SCANCODE_KP_DIVIDE: return '/';
    case SDL_SCANCODE_KP_MULTIPLY: return '*';
    case SDL_SCANCODE_KP_MINUS: return '-';
    case SDL_SCANCODE_KP_PLUS: return '+';
    default: break;
  }
  if (key.scancode >= SDL_SCANCODE_KP_1 && key.scancode <= SDL_SCANCODE_KP_PERIOD) {
    if (IsKeypadMotion(key.scancode)) return 0;
    // The string follows SDL's keypad order, so keypad 0 is at index 9 and the period at 10.
    return uint8_t("1234567890."[key.scancode - SDL_SCANCODE_KP_1]);
  }
  const SDL_Keycode sym = key.sym;
  if (sym >= 'a' && sym <= 'z') {
    // Ctrl goes before shift and Caps Lock, so Ctrl-C gives 3 with or without them.
    if (key.mod & KMOD_CTRL) return uint8_t(sym - 'a' + 1);
    // Shift and Caps Lock cancel each other: both together type a small letter.
    const bool upper = shift != ((key.mod & KMOD_CAPS) != 0);
    return uint8_t(upper ? std::toupper(int(sym)) : sym);
  }
  // Zero is kept out because strchr would find it at the end of Plain. Values from 128 up, such as
  // SDL's codes for arrows and function keys, type nothing here.
  if (sym > 0 && sym < 128) {
    if (const char* at = std::strchr(Plain, int(sym))) return uint8_t(shift ? Shifted[at - Plain] : *at);
  }
  return 0;
}

// F12 has a scan code in the table as well, so HandleKey asks this before it translates the key.
bool SdlIsScreenshotKey(SDL_Scancode code) { return code == SDL_SCANCODE_PRINTSCREEN || code == SDL_SCANCODE_F12; }

bool SdlKeyToPc(const SDL_Keysym& key, uint8_t& scanCode, uint8_t& character) {
  scanCode = ScanCodeOf(key.scancode);
  // On false 'character' is left unset. A key that types nothing, such as an arrow, still returns
  // true with character 0.
  if (scanCode == 0) return false;
  character = CharacterOf(key);
  return true;
}
