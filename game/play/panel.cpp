/*
 * Draws the play screen's fixed parts and the numbers on the panel. DrawPanel builds the whole
 * screen and saves the clean background behind the score and the lives; DrawNumber puts that
 * background back before it writes new digits. The strips live until ReleasePanelStrips, and
 * without them DrawNumber draws over whatever is there. Digits are set from right to left, 10
 * pixels apart.
 */
#include "game/play/panel.h"

#include <memory>

#include "game/play/berries.h"
#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "levels/levelfile.h"
#include "soundkit/soundkit.h"

// Each pattern lists five rows of three blocks from the top left, with '1' for a lit block.
static const char* const DigitPatterns[10] = {
    "111101101101111", "001001001001001", "111001111100111", "111001011001111", "101101111001001",
    "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111",
};

// The panel background behind the score and the lives, to wipe old numbers.
static std::unique_ptr<ImageBuffer> ScoreStrip, LivesStrip;

constexpr int16_t ScoreY = 47;
constexpr int16_t LivesY = 77;
// The panel has room for five digits; longer scores show their last five.
constexpr int PanelDigits = 5;

void DrawBorder() {
  DrawLine(60, 0, 319, 0, 7);
  DrawLine(60, 0, 60, 199, 7);
  DrawLine(60, 199, 319, 199, 7);
  DrawLine(319, 0, 319, 199, 7);
}

void DrawPanel(uint8_t level, uint8_t lives, uint8_t player, int32_t score) {
  PaletteBlack();
  DrawBorder();
  FillBox(61, 1, 257, 197, 0);
  PutImage(0, 0, PanelPicture);
  SoundKitPoll();
  for (int16_t c = 0; c < GridColumns; ++c)
    for (int16_t r = 0; r < GridRows; ++r) DrawCell(c, r);
  ScoreStrip = std::make_unique<ImageBuffer>(55, 10);
  LivesStrip = std::make_unique<ImageBuffer>(55, 10);
  // The strips have to be taken after the panel picture and before the first digits, or each wipe
  // would bring old digits back.
  GetImage(0, ScoreY, 55, 10, ScoreStrip->Get());
  SoundKitPoll();
  GetImage(0, LivesY, 55, 10, LivesStrip->Get());
  DrawDigit(52, 17, player);
  DrawNumber(52, ScoreY, score);
  DrawNumber(52, LivesY, lives);
  SoundKitPoll();
  DrawLevelNumber(52, 107, level);
}

void ReleasePanelStrips() {
  ScoreStrip.reset();
  LivesStrip.reset();
}

void DrawDigit(uint8_t x, int16_t y, uint8_t digit) {
  if (digit > 9) return;
  uint8_t px = uint8_t(x - 6);
  const char* pattern = DigitPatterns[digit];
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) {
      if (*pattern++ != '1') continue;
      int16_t left = int16_t(px + 2 * c), top = int16_t(y + 2 * r);
      // A block is 2 by 2 pixels, and the colour rises by one per pixel line, from 192 at the top
      // to 201 at the bottom.
      PutPixel(left, top, uint8_t(192 + 2 * r));
      PutPixel(int16_t(left + 1), top, uint8_t(192 + 2 * r));
      PutPixel(left, int16_t(top + 1), uint8_t(193 + 2 * r));
      PutPixel(int16_t(left + 1), int16_t(top + 1), uint8_t(193 + 2 * r));
    }
}

void DrawNumber(uint8_t x, int16_t y, int32_t value) {
  SoundKitPoll();
  if (y == ScoreY && ScoreStrip) PutImage(0, ScoreY, ScoreStrip->Get());
  if (y == LivesY && LivesStrip) PutImage(0, LivesY, LivesStrip->Get());
  uint8_t cx = x;
  int drawn = 0;
  do {
    // Zero and negative values leave the field blank. 1234567 draws 7, 6, 5, 4 and 3, which reads
    // 34567.
    if (value > 0) {
      DrawDigit(cx, y, uint8_t(value % 10));
      cx = uint8_t(cx - 10);
      drawn++;
    }
    value /= 10;
  } while (value != 0 && drawn < PanelDigits);
}

void DrawLevelNumber(uint8_t x, int16_t y, uint8_t value) {
  SoundKitPoll();
  uint8_t cx = x;
  // Unlike in DrawNumber, a 0 is drawn as a digit, and nothing is wiped first.
  do {
    DrawDigit(cx, y, value % 10);
    cx = uint8_t(cx - 10);
    value /= 10;
  } while (value != 0);
}
