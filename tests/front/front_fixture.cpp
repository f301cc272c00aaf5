/*
 * Puts the headless PC into a known state before each test, schedules typed keys, and checks the
 * screen by comparing video memory with an image's pixels or with what drawing a text again leaves
 * there.
 */
#include "tests/front/front_fixture.h"

#include <cstring>
#include <functional>
#include <vector>

#include "game/data/highscores.h"
#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/palette.h"
#include "host/headless/headless.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "levels/random.h"
#include "pc/vga.h"

void FrontTest::SetUp() {
  HeadlessTest::SetUp();
  HeadlessSetRetraceLimit(20000);
  MouseInit();
  GfxInit(0);
  InstallKeyboardHandler();
  ClearKeyState();
  LoadGamePalette();
  SetRandomSeed(4711);
  WriteDefaultSettings();
  ReadSettings();
  WriteDefaultHighScores();
  ReadHighScores();
  CheatMode = false;
  std::memset(PlayerScore, 0, sizeof PlayerScore);
}

// Returns at once; with 'after' 100 and 'gap' 30, "AB" has A typed 100 retraces from now and B at
// 130.
void TypeLater(const std::string& text, uint64_t after, uint64_t gap) {
  const uint64_t now = HeadlessRetraces();
  for (size_t i = 0; i < text.size(); ++i)
    HeadlessAt(now + after + i * gap, [c = text[i]] { HeadlessType(std::string(1, c)); });
}

// Text already on the screen, drawn again in the same place, changes no byte. The saved picture
// goes back afterwards, so a check that fails leaves no stray text for the next one.
static bool DrawingChangesNothing(const std::function<void()>& draw) {
  std::vector<uint8_t> before(VgaMemory(), VgaMemory() + 64000);
  draw();
  const bool same = std::memcmp(before.data(), VgaMemory(), 64000) == 0;
  std::memcpy(VgaMemory(), before.data(), 64000);
  return same;
}

bool ShowsSmallText(int16_t x, uint8_t y, const std::string& s) {
  return DrawingChangesNothing([&] { DrawSmallText(x, y, s); });
}

bool ShowsBigText(int16_t x, uint8_t y, const std::string& s, uint8_t colour) {
  return DrawingChangesNothing([&] { DrawText(x, y, s, colour); });
}

// The image must lie wholly on the screen: a column past 319 would be compared with the start of
// the next row.
bool ScreenShowsImage(int x, int y, const Image* image) {
  for (int row = 0; row < ImageHeight(image); ++row)
    for (int col = 0; col < ImageWidth(image); ++col)
      if (VgaMemory()[(y + row) * 320 + x + col] != ImagePixels(image)[row * ImageWidth(image) + col]) return false;
  return true;
}
