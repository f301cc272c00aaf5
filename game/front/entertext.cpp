#include "game/front/front.h"
#include "game/front/menukeys.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "pc/bioskeys.h"
#include "pc/dos.h"

static const uint8_t KeyEnter = 13;
static const uint8_t KeyBackspace = 8;
static const size_t TextLimit = 12;

static bool Acceptable(uint8_t key) {
  return (key >= 'A' && key <= 'Z') || key == ' ' || key == KeyEnter || key == KeyBackspace;
}

static bool BreakCame;

static void StopEntering() { BreakCame = true; }

// The next acceptable key; 0 when a Ctrl-Break came first.
static uint8_t NextAcceptableKey() {
  for (;;) {
    if (BreakCame) return 0;
    if (!BiosKeyWaiting()) continue;
    const uint8_t key = ReadMenuKey();
    if (Acceptable(key)) return key;
  }
}

// Ctrl-Break (the close button, a termination) ends the entry with what
// was typed so far and is then passed on to the handler before ours.
std::string EnterText(int16_t x, uint8_t y) {
  const InterruptHandler outer = DosGetVector(0x23);
  DosSetVector(0x23, StopEntering);
  BreakCame = false;
  std::string text;
  FlushKeys();
  uint8_t key;
  do {
    FillBox(x, y, 108, 20, 0);
    DrawSmallText(x, y, text + "-");
    FlushKeys();
    key = NextAcceptableKey();
    if (key == KeyBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (key != KeyEnter && key != 0) {
      text += char(key);
    }
    if (text.size() > TextLimit) text.resize(TextLimit);
  } while (key != KeyEnter && key != 0);
  DosSetVector(0x23, outer);
  if (BreakCame && outer != nullptr) outer();
  return text;
}
