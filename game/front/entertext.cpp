#include "game/front/front.h"
#include "game/front/menukeys.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "platform/bioskeys.h"

static const uint8_t KeyEnter = 13;
static const uint8_t KeyBackspace = 8;
static const size_t TextLimit = 12;

static bool Acceptable(uint8_t key) {
  return (key >= 'A' && key <= 'Z') || key == ' ' || key == KeyEnter || key == KeyBackspace;
}

std::string EnterText(int16_t x, uint8_t y) {
  std::string text;
  FlushKeys();
  uint8_t key;
  do {
    FillBox(x, y, 108, 20, 0);
    DrawSmallText(x, y, text + "-");
    FlushKeys();
    do {
      while (!BiosKeyWaiting()) {
      }
      key = ReadMenuKey();
    } while (!Acceptable(key));
    if (key == KeyBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (key != KeyEnter) {
      text += char(key);
    }
    if (text.size() > TextLimit) text.resize(TextLimit);
  } while (key != KeyEnter);
  return text;
}
