// A headless PC started as the game starts, with the play state of a
// fresh level and the effects that were asked for recorded.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/image.h"
#include "levels/levelfile.h"
#include "tests/support/test_support.h"

class PlayTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  int32_t Score = 0;
  uint8_t Lives = 3;
  bool Quit = false;

 public:
  static std::vector<uint8_t> Effects;  // effect numbers, in order
  struct PlayedEffect {
    uint8_t Effect, Param;
    bool Flag;
  };
  static std::vector<PlayedEffect> EffectCalls;
};

void SetCell(Grid& grid, int column, int row, uint8_t kind, uint8_t status, uint8_t hits = 0, uint8_t gadget = 0);
// BRAMBO.DAT with the given grids as levels 1, 2, ... and empty levels after.
void WriteLevelFile(const std::vector<const Grid*>& levels);
// One frame of flight as the play loop runs it: the quib's old place
// erased, the quib moved, the banana erased and drawn, the quib drawn.
void FlightFrame();
// Whether the screen at (x, y) shows the picture exactly.
bool ScreenShows(int x, int y, const Image* image);
uint8_t ScreenAt(int x, int y);
