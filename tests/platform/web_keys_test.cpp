// What a browser's keyboard sends: KeyboardEvent.code and .key as set-1
// scan codes and the characters the BIOS would type for them.
#include <gtest/gtest.h>

#include "host/web/host_web.h"

TEST(WebKeys, ScanCodesAndCharacters) {
  const struct {
    const char* Code;
    const char* Key;
    bool Ctrl;
    int Scan, Character;
  } cases[] = {
      {"KeyA", "a", false, 0x1E, 'a'},
      {"KeyA", "A", false, 0x1E, 'A'},  // shift or caps lock: the browser says so
      {"KeyC", "c", true, 0x2E, 3},
      {"KeyC", "C", true, 0x2E, 3},
      {"KeyQ", "q", false, 0x10, 'q'},
      {"KeyP", "p", false, 0x19, 'p'},
      {"KeyL", "l", false, 0x26, 'l'},
      {"KeyM", "m", false, 0x32, 'm'},
      {"KeyZ", "y", false, 0x2C, 'y'},  // a German layout: the character follows the layout
      {"Digit1", "!", false, 0x02, '!'},
      {"Digit9", "9", false, 0x0A, '9'},
      {"Digit0", "0", false, 0x0B, '0'},
      {"Slash", "?", false, 0x35, '?'},
      {"Space", " ", false, 0x39, ' '},
      {"Enter", "Enter", false, 0x1C, 13},
      {"NumpadEnter", "Enter", false, 0x1C, 13},
      {"Backspace", "Backspace", false, 0x0E, 8},
      {"Escape", "Escape", false, 0x01, 27},
      {"Tab", "Tab", false, 0x0F, 9},
      {"ArrowUp", "ArrowUp", false, 0x48, 0},
      {"ArrowLeft", "ArrowLeft", false, 0x4B, 0},
      {"ArrowRight", "ArrowRight", false, 0x4D, 0},
      {"ArrowDown", "ArrowDown", false, 0x50, 0},
      {"Numpad7", "7", false, 0x47, '7'},   // num lock on
      {"Numpad7", "Home", false, 0x47, 0},  // num lock off
      {"NumpadAdd", "+", false, 0x4E, '+'},
      {"F1", "F1", false, 0x3B, 0},
      {"F9", "F9", false, 0x43, 0},
      {"F10", "F10", false, 0x44, 0},
      {"F11", "F11", false, 0x57, 0},
      {"F12", "F12", false, 0x58, 0},
      {"Delete", "Delete", false, 0x53, 0},
      {"ShiftLeft", "Shift", false, 0x2A, 0},
      {"ControlRight", "Control", true, 0x1D, 0},
      {"AltLeft", "Alt", false, 0x38, 0},
      {"KeyE", "\xC3\xA9", false, 0x12, 0},  // beyond ASCII: no character
  };
  for (const auto& c : cases) {
    uint8_t scan = 0, character = 0xFF;
    ASSERT_TRUE(WebKeyToPc(c.Code, c.Key, c.Ctrl, scan, character)) << c.Code;
    EXPECT_EQ(scan, c.Scan) << c.Code << " " << c.Key;
    EXPECT_EQ(character, c.Character) << c.Code << " " << c.Key;
  }
}

TEST(WebKeys, KeysThePcDoesNotHave) {
  uint8_t scan, character;
  for (const char* code : {"MetaLeft", "F13", "F20", "Fn", "AudioVolumeUp", "Key", "KeyAB", "Digit", "", "IntlRo"}) {
    EXPECT_FALSE(WebKeyToPc(code, "x", false, scan, character)) << code;
  }
}
