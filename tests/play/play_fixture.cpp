/*
 * Builds the state that the play tests share and the helpers they use to set cells, write level
 * files, run a frame and read the screen. SetUp starts the headless machine, resets the game and
 * then lays a fresh level's state over it, so its order matters. Sound effects are caught by an
 * observer and collected for the tests to compare.
 */
#include "tests/play/play_fixture.h"

#include <cstring>

#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/data/trig.h"
#include "game/gamestate.h"
#include "game/play/banana.h"
#include "game/play/berries.h"
#include "game/play/falling.h"
#include "game/play/gadgets.h"
#include "game/play/panel.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "game/sound/sound.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "levels/random.h"
#include "pc/vga.h"

// Static because RecordEffect is a plain function without a fixture to write to; SetUp must
// therefore empty both lists for each test.
std::vector<uint8_t> PlayTest::Effects;
std::vector<PlayTest::PlayedEffect> PlayTest::EffectCalls;

static void RecordEffect(uint8_t effect, uint8_t param, bool flag) {
  PlayTest::Effects.push_back(effect);
  PlayTest::EffectCalls.push_back({effect, param, flag});
}

void PlayTest::SetUp() {
  HeadlessTest::SetUp();
  GameStateReset();
  MouseInit();
  GfxInit(0);
  InstallKeyboardHandler();
  LoadGamePalette();
  PaletteShow();
  FillTrigTables();
  SetRandomSeed(12345);
  Effects.clear();
  EffectCalls.clear();
  PlaySoundObserver = RecordEffect;

  // The play code reaches score, lives and quit through these pointers, here aimed at the
  // fixture's own members.
  TurnPlayer = 1;
  TurnScore = &Score;
  TurnLives = &Lives;
  TurnQuit = &Quit;
  PlayerNames[1] = "TESTER";
  PlayerSpeed[1] = 1;
  BerriesLeft = 100;

  // The banana and quib as a level starts them, the launch latch open.
  PlaceBanana();
  QuibX = QuibPrevX = BananaX + 16;
  QuibY = QuibPrevY = 170;
  LaunchLatch = false;
}

void PlayTest::TearDown() {
  ReleasePanelStrips();
  PlaySoundObserver = nullptr;
  RestoreKeyboardVector();
  HeadlessTest::TearDown();
}

void SetCell(Grid& grid, int column, int row, uint8_t kind, uint8_t status, uint8_t hits, uint8_t gadget) {
  // The cell's fields come in another order than the parameters: the gadget is second.
  grid[column][row] = BerryCell{kind, gadget, status, hits};
}

void WriteLevelFile(const std::vector<const Grid*>& levels) {
  std::vector<uint8_t> bytes;
  static const Grid empty{};
  for (int n = 1; n <= LevelCount; ++n) {
    uint8_t record[LevelRecordSize] = {};
    // Byte 0 of each record stays zero; the cells start at byte 1.
    EncodeLevelCells(size_t(n) <= levels.size() ? *levels[n - 1] : empty, record + 1);
    bytes.insert(bytes.end(), record, record + LevelRecordSize);
  }
  WriteFileBytes(LevelFileName, bytes);
}

// The banana of the frame before is still on the screen while MoveQuib runs, so a caller must draw
// it once before the first frame.
void FlightFrame() {
  EraseQuib(QuibPrevX, QuibPrevY);
  MoveQuib();
  QuibPrevX = QuibX;
  QuibPrevY = QuibY;
  EraseBanana(BananaX, BananaStretched);
  DrawBanana(BananaX, BananaBend, BananaLaserLook, BananaStretched);
  DrawQuib(QuibX, QuibY);
}

uint8_t ScreenAt(int x, int y) { return VgaMemory()[y * ScreenWidth + x]; }

bool ScreenShows(int x, int y, const Image* image) {
  int w = ImageWidth(image), h = ImageHeight(image);
  // Colour 0 is compared too, so a keyed picture matches only over black.
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      if (ScreenAt(x + col, y + row) != ImagePixels(image)[row * w + col]) return false;
  return true;
}
