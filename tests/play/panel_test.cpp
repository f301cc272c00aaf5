#include <string>

#include "game/data/players.h"
#include "game/play/gadgets.h"
#include "game/play/panel.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "tests/play/play_fixture.h"

using PanelTest = PlayTest;

// Reads the blocky digits of a panel row back: for each 10-pixel place
// ending at x 52, 42, ... the digit drawn there, '.' for none, '?' for a
// mess. Digits are recognised by their shaded blocks.
static std::string ReadPanelRow(int y) {
  static const char* const patterns[10] = {"111101101101111", "001001001001001", "111001111100111", "111001011001111",
                                           "101101111001001", "111100111001111", "111100111101111", "111001001001001",
                                           "111101111101111", "111101111001111"};
  std::string digits;
  for (int left = 6; left <= 46; left += 10) {
    std::string blocks;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 3; ++c) {
        int x = left + 2 * c, top = y + 2 * r;
        bool set = ScreenAt(x, top) == 192 + 2 * r && ScreenAt(x + 1, top) == 192 + 2 * r &&
                   ScreenAt(x, top + 1) == 193 + 2 * r && ScreenAt(x + 1, top + 1) == 193 + 2 * r;
        blocks += set ? '1' : '0';
      }
    char digit = blocks == "000000000000000" ? '.' : '?';
    for (int d = 0; d < 10; ++d)
      if (blocks == patterns[d]) digit = char('0' + d);
    digits += digit;
  }
  return digits;
}

TEST_F(PanelTest, PlayScreenAtLevelStart) {
  SetCell(LevelGrid, 0, 0, 5, StatusExplode);
  SetCell(LevelGrid, 17, 9, 120, StatusPerm);
  DrawPanel(12, 3, 1, 0);
  EXPECT_TRUE(ScreenShows(66, 1, BerryPicture(1, 6)));
  EXPECT_TRUE(ScreenShows(66 + 14 * 17, 1 + 14 * 9, BerryPicture(11, 11)));
  // Lines never set their far end point: the corner (319, 199) stays open.
  for (int x = 60; x < 319; ++x) {
    EXPECT_EQ(ScreenAt(x, 0), 7);
    EXPECT_EQ(ScreenAt(x, 199), 7);
  }
  for (int y = 0; y < 199; ++y) {
    EXPECT_EQ(ScreenAt(60, y), 7);
    EXPECT_EQ(ScreenAt(319, y), 7);
  }
  EXPECT_EQ(ReadPanelRow(17), "....1");
  EXPECT_EQ(ReadPanelRow(47), ".....");
  EXPECT_EQ(ReadPanelRow(77), "....3");
  EXPECT_EQ(ReadPanelRow(107), "...12");
  // Digit 1 paints only its right column of blocks.
  for (int y = 17; y < 27; ++y) {
    EXPECT_EQ(ScreenAt(50, y), 192 + (y - 17));
    EXPECT_EQ(ScreenAt(51, y), 192 + (y - 17));
    EXPECT_EQ(ScreenAt(49, y), ImagePixels(PanelPicture)[y * 55 + 49]);
  }
}

TEST_F(PanelTest, ScoresAndLivesWipeTheirStrip) {
  DrawPanel(7, 3, 2, 0);
  EXPECT_EQ(ReadPanelRow(107), "....7");
  struct Case {
    int32_t score;
    const char* shown;
  };
  const Case cases[] = {
      {5, "....5"},       {12345, "12345"},  {10, "...10"},
      {99999, "99999"},   {100000, "00000"},  // six digits: the last five
      {1234567, "34567"}, {0, "....."},      {-5, "....."},
  };
  for (const Case& c : cases) {
    DrawNumber(52, 47, c.score);
    EXPECT_EQ(ReadPanelRow(47), c.shown) << c.score;
  }
  // Nothing of a long score reaches the play field.
  for (int x = 61; x < 319; ++x)
    for (int y = 47; y < 57; ++y) ASSERT_EQ(ScreenAt(x, y), 0) << x;
  TurnLives = &Lives;
  CatchGadget(2, 3);
  EXPECT_EQ(ReadPanelRow(77), "....4");
}

TEST_F(PanelTest, LevelNumbers) {
  for (auto [level, shown] : {std::pair<uint8_t, const char*>{0, "....0"}, {80, "...80"}, {255, "..255"}}) {
    PutImage(0, 0, PanelPicture);
    DrawLevelNumber(52, 107, level);
    EXPECT_EQ(ReadPanelRow(107), shown) << int(level);
  }
}
