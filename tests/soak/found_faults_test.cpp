// Faults the soak found in the game, each as the smallest case that showed
// it, kept now that the game is mended.
#include <cmath>
#include <filesystem>

#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/data/trig.h"
#include "game/play/banana.h"
#include "game/play/falling.h"
#include "game/play/gadgets.h"
#include "game/play/play.h"
#include "game/play/quib.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "levels/random.h"
#include "tests/soak/soakgame.h"
#include "tests/support/test_support.h"

// A quib in flight at speed 3 over an empty, black field, the RADIO-QUIB
// in slot 1 of player 1.
class QuibFaultTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    GfxInit(0);
    LoadGamePalette();
    FillTrigTables();
    SetRandomSeed(1);
    TurnScore = &Score;
    TurnLives = &Lives;
    TurnQuit = &Quit;
    GameSpeed = 3;
    QuibSpeedSq = 8;
    ClearFallingObjects();
    FallingCount = 0;
    QuibOnBanana = LifeLost = false;
    FramesSinceBananaHit = FramesSinceRebound = RapidRebounds = 0;
    BananaStretched = false;
    GadgetSlots[1][1] = 8;
    GadgetCount = SelectedSlot = 1;
  }
  // One frame of the quib as the play loop runs it.
  static void QuibFrame() {
    EraseQuib(QuibX, QuibY);
    MoveQuib();
    DrawQuib(QuibX, QuibY);
  }
  int32_t Score = 0;
  uint8_t Lives = 3;
  bool Quit = false;
};

// The top band sends the quib down, also one that moves down already: a
// quib too slow to leave the band in one frame (here after the RADIO-QUIB
// has turned it, the frame after the top wall did) was turned up again,
// then down, and stayed in the band for good.
TEST_F(QuibFaultTest, TheTopWallLetsAQuibThatMovesDownSlowlyGo) {
  QuibX = 100;
  QuibY = 5;
  QuibVX = 0;
  QuibVY = -std::sqrt(8.0);
  BananaX = 260;
  QuibFrame();   // into the band: turned down
  UseGadget(1);  // pulled toward the banana, a little slower downward
  double lowest = QuibY;
  for (int frame = 0; frame < 300; ++frame) {
    QuibFrame();
    lowest = std::max(lowest, QuibY);
  }
  EXPECT_GT(lowest, 20.0);
}

// A quib above the screen counts as row 0: with the low 8 bits of its row
// it read as row 255 and was lost as if it had dropped below the banana.
// The RADIO-QUIB pulling a quib near the right wall toward a banana on the
// left gives it an upward speed of about 6.4 at speed 3, enough to go from
// y 5 to y -1.4 in one frame.
TEST_F(QuibFaultTest, AQuibThatOvershootsTheTopWallIsNotLost) {
  QuibX = 300;
  QuibY = 5;
  QuibVX = 0.5;
  QuibVY = -std::sqrt(8.0 - 0.25);
  BananaX = 60;
  UseGadget(1);
  ASSERT_LT(QuibVY, -6.0);
  QuibFrame();
  EXPECT_FALSE(LifeLost);
  EXPECT_GT(QuibVY, 0.0);
}

class SpeedFaultTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::filesystem::copy_file(PlayDir() + "/BRAMBO.DAT", "BRAMBO.DAT");
  }
};

// The level start sets GameSpeed, the setting, to the player's own speed,
// and after level 80 a player goes on at level 1 one speed higher. PlayGame
// puts the chosen speed back when the game ends; before, a game chosen at
// speed 7 left GameSpeed at 8: the options screen stepped it on to 9, 10,
// ..., BRAMBO.INI got SPEED=8 and the next game started everyone at 8.
TEST_F(SpeedFaultTest, AGamePastLevel80LeavesTheChosenSpeed) {
  SoakGame game;
  game.Speed = 7;
  game.StartLevel = 80;
  game.Named = true;
  game.Style.NukePercent = 100;  // level 80 ends at once, level 81 sends the player back to 1
  game.Style.GiveUpAfter = 20;
  PlaySoakGame(game);
  ASSERT_EQ(int(PlayerSpeed[1]), 8);
  EXPECT_EQ(int(GameSpeed), 7);
}
