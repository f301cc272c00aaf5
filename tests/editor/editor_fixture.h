// The editor on the headless PC over a level file whose every cell and
// header byte tells which level and place it belongs to.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "levels/levelfile.h"
#include "tests/support/test_support.h"

std::vector<uint8_t> LevelFileFixture();
BerryCell FixtureCell(int level, int column, int row);
// Byte offset of a cell's three bytes in BRAMBO.DAT.
size_t CellOffset(int level, int column, int row);

bool SameCell(const BerryCell& a, const BerryCell& b);
// True when every cell of EditGrid holds the fixture's level.
bool GridIsFixtureLevel(int level);

class EditorTest : public HeadlessTest {
 protected:
  void SetUp() override;
  // EditorStartUp with the program name and these parameters.
  static void StartEditor(const std::vector<std::string>& parameters = {});
  static void Passes(int count);
  // Types each character two retraces after the one before, starting three
  // retraces ahead, so that none is lost to the entry's key flushes.
  static void TypeSlowly(const std::string& text);
  // Key L with the entry and Enter, in one main-loop pass.
  static void LoadByDialog(const std::string& entry, char key = 'L');
};

// Screen pixels of a rectangle, row by row.
std::vector<uint8_t> ScreenArea(int x, int y, int width, int height);
struct PlacedText {
  int X, Y;
  std::string Text;
};
// The same rectangle as it looks with only these texts drawn on black;
// the screen is left as it was.
std::vector<uint8_t> TextsOnBlack(int x, int y, int width, int height, const std::vector<PlacedText>& texts);
// The shown frame (through HeadlessSaveScreen): is the driver's arrow drawn
// with its tip at pixel (x, y)?
bool PointerShownAt(const std::string& workDir, int x, int y);
