// Browser keys as the PC keyboard would have sent them. The scan code comes
// from the key's place on the keyboard (KeyboardEvent.code); the character
// from what the browser says it types (KeyboardEvent.key), so shift, caps
// lock, num lock and the keyboard layout are already applied.
#include <cstring>

#include "host/web/host_web.h"

static uint8_t ScanCodeOf(const char* code) {
  if (std::strncmp(code, "Key", 3) == 0 && code[3] != 0 && code[4] == 0) {
    static const char Letters[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
    for (unsigned i = 0; i + 1 < sizeof Letters; ++i) {
      if (Letters[i] == code[3]) return uint8_t(0x10 + i);
    }
    return 0;
  }
  if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == 0) {
    return code[5] == '0' ? 0x0B : uint8_t(0x02 + (code[5] - '1'));
  }
  if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    const int number = code[2] == 0 ? code[1] - '0' : code[3] == 0 && code[1] == '1' ? 10 + code[2] - '0' : 0;
    if (number >= 1 && number <= 10) return uint8_t(0x3B + number - 1);
    if (number == 11 || number == 12) return uint8_t(0x57 + number - 11);
    return 0;
  }
  // clang-format off
  static const struct { const char* Code; uint8_t Pc; } Table[] = {
      {"Escape", 0x01}, {"Minus", 0x0C}, {"Equal", 0x0D}, {"Backspace", 0x0E}, {"Tab", 0x0F},
      {"BracketLeft", 0x1A}, {"BracketRight", 0x1B}, {"Enter", 0x1C}, {"NumpadEnter", 0x1C},
      {"ControlLeft", 0x1D}, {"ControlRight", 0x1D}, {"Semicolon", 0x27}, {"Quote", 0x28},
      {"Backquote", 0x29}, {"ShiftLeft", 0x2A}, {"Backslash", 0x2B}, {"Comma", 0x33}, {"Period", 0x34},
      {"Slash", 0x35}, {"NumpadDivide", 0x35}, {"ShiftRight", 0x36}, {"NumpadMultiply", 0x37},
      {"AltLeft", 0x38}, {"AltRight", 0x38}, {"Space", 0x39}, {"CapsLock", 0x3A}, {"NumLock", 0x45},
      {"ScrollLock", 0x46}, {"Home", 0x47}, {"Numpad7", 0x47}, {"ArrowUp", 0x48}, {"Numpad8", 0x48},
      {"PageUp", 0x49}, {"Numpad9", 0x49}, {"NumpadSubtract", 0x4A}, {"ArrowLeft", 0x4B},
      {"Numpad4", 0x4B}, {"Numpad5", 0x4C}, {"ArrowRight", 0x4D}, {"Numpad6", 0x4D}, {"NumpadAdd", 0x4E},
      {"End", 0x4F}, {"Numpad1", 0x4F}, {"ArrowDown", 0x50}, {"Numpad2", 0x50}, {"PageDown", 0x51},
      {"Numpad3", 0x51}, {"Insert", 0x52}, {"Numpad0", 0x52}, {"Delete", 0x53}, {"NumpadDecimal", 0x53},
  };
  // clang-format on
  for (const auto& entry : Table) {
    if (std::strcmp(entry.Code, code) == 0) return entry.Pc;
  }
  return 0;
}

static uint8_t CharacterOf(const char* code, const char* key, bool ctrl) {
  if (std::strcmp(code, "Enter") == 0 || std::strcmp(code, "NumpadEnter") == 0) return 13;
  if (std::strcmp(code, "Backspace") == 0) return 8;
  if (std::strcmp(code, "Escape") == 0) return 27;
  if (std::strcmp(code, "Tab") == 0) return 9;
  // Named keys ("ArrowUp", "Home" on the keypad without num lock) and
  // characters beyond ASCII type nothing on this keyboard.
  const unsigned char c = static_cast<unsigned char>(key[0]);
  if (c < ' ' || c > '~' || key[1] != 0) return 0;
  if (ctrl && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return uint8_t((c & 0x1F));
  return c;
}

bool WebKeyToPc(const char* code, const char* key, bool ctrl, uint8_t& scanCode, uint8_t& character) {
  scanCode = ScanCodeOf(code);
  if (scanCode == 0) return false;
  character = CharacterOf(code, key, ctrl);
  return true;
}
