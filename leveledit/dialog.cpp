#include "leveledit/editor.h"

#include <cstdint>
#include <string>

#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/mouse.h"

constexpr uint8_t EnterKey = 13;
constexpr uint8_t BackspaceKey = 8;
constexpr size_t LongestEntry = 12;

// Leading spaces are skipped; anything else that is not a whole decimal
// number in the signed 32-bit range counts as 0.
static int32_t EntryValue(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) return 0;
  }
  return int32_t(value);
}

static void LoadCurrentLevel() { EditorLoadLevel(CurrentLevel); }

void EditorLoadDialog() {
  MouseHide();
  DrawSmallText(60, 160, "LEVEL NO.");
  const std::string text = EditorReadNumber(160, 160);
  int32_t n = EntryValue(text);
  FillBox(60, 160, 259, 14, 0);
  if (n > LevelCount) n = LevelCount;
  if (n < FirstEditableLevel) n = FirstEditableLevel;
  CurrentLevel = uint8_t(n);
  EditorShowWord("LOADING", LoadCurrentLevel);
  EditorDrawGrid();
  MouseShow();
}

static bool IsEntryCharacter(uint8_t key) {
  return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == ' ';
}

// No way out but Enter: Escape is one of the ignored keys.
std::string EditorReadNumber(int16_t x, uint8_t y) {
  std::string text;
  FlushKeys();
  MouseHide();
  uint8_t key;
  do {
    FillBox(x, y, 108, 20, 0);
    DrawSmallText(x, y, text + "-");  // the "-" is the cursor
    FlushKeys();
    key = EditorReadKey();
    if (IsEntryCharacter(key)) {
      text += char(key);
    } else if (key == BackspaceKey && !text.empty()) {
      text.pop_back();
    }
    if (text.size() > LongestEntry) text.resize(LongestEntry);
  } while (key != EnterKey);
  MouseShow();
  return text;
}
