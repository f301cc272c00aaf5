/*
 * Drives the banana at the bottom of the screen through its inputs and checks where it ends up and
 * how it looks. The pointer tests follow one path: MouseMoveTo places the pointer, MouseRead takes
 * it in, and BananaFromMouse turns it into BananaX, limited by the distance from BananaPrevX.
 * Stretching and mirroring change that mapping, so they must move the pointer as well. The drawing
 * tests compare the screen with the picture expected for a bend.
 */
#include "game/play/banana.h"
#include "game/play/gadgets.h"
#include "gfx/artwork.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "pc/demo.h"
#include "tests/play/play_fixture.h"

using BananaTest = PlayTest;

TEST_F(BananaTest, LevelStartPlacesItAt200) {
  EXPECT_EQ(BananaX, 200);
  EXPECT_EQ(BananaPrevX, 200);
}

TEST_F(BananaTest, PointerMapsToBananaX) {
  struct Case {
    bool mirrored, stretched;
    uint16_t mouseX;
    int16_t expected;
  };
  // Plain, BananaX is half of MouseX, rounded down. The mirrored results fit (678 - MouseX) / 2,
  // or (593 - MouseX) / 2 when stretched: 557 gives 60 and 120 gives 279.
  const Case cases[] = {
      {false, false, 120, 60}, {false, false, 557, 278}, {true, false, 120, 279},
      {true, false, 557, 60},  {false, true, 472, 236},  {true, true, 472, 60},
  };
  for (const Case& c : cases) {
    ControlsMirrored = c.mirrored;
    BananaStretched = c.stretched;
    MouseXRange(120, c.stretched ? 472 : 557);
    MouseMoveTo(c.mouseX, 80);
    MouseRead();
    BananaPrevX = c.expected;  // so the 8-pixel limit leaves the mapping alone
    BananaFromMouse(1);
    EXPECT_EQ(BananaX, c.expected) << "mirrored " << c.mirrored << " stretched " << c.stretched << " MouseX "
                                   << c.mouseX;
  }
}

TEST_F(BananaTest, MovesAtMostEightPixelsAFrame) {
  MouseMoveTo(557, 80);
  MouseRead();
  std::vector<int16_t> seen;
  for (int frame = 0; frame < 11; ++frame) {
    BananaFromMouse(1);
    seen.push_back(BananaX);
    // The limit is measured from BananaPrevX, so each frame must hand its position on.
    BananaPrevX = BananaX;
  }
  // The target is 557 / 2 = 278. Nine steps of 8 lead from 200 to 272, the tenth covers the
  // remaining 6, and then it rests.
  EXPECT_EQ(seen, (std::vector<int16_t>{208, 216, 224, 232, 240, 248, 256, 264, 272, 278, 278}));
  MouseMoveTo(120, 80);
  MouseRead();
  BananaFromMouse(1);
  EXPECT_EQ(BananaX, 270);
}

TEST_F(BananaTest, StretchAndUnstretchKeepThePointerInStep) {
  BananaX = BananaPrevX = 278;
  StretchBanana();
  EXPECT_TRUE(BananaStretched);
  // Stretching shifts the banana 16 pixels left where there is room, as 150 to 134 below. From 278
  // that would be 262, past the stretched limit of 236.
  EXPECT_EQ(BananaX, 235);
  // Reading the pointer again shows that it was moved too; a pointer left behind would pull the
  // banana away from 235.
  MouseRead();
  BananaFromMouse(1);
  EXPECT_EQ(BananaX, 235);

  BananaX = BananaPrevX = 236;
  UnstretchBanana();
  EXPECT_FALSE(BananaStretched);
  EXPECT_EQ(BananaX, 252);
  MouseRead();
  BananaFromMouse(1);
  EXPECT_EQ(BananaX, 252);

  // Mirrored the same holds.
  ControlsMirrored = true;
  BananaX = BananaPrevX = 150;
  StretchBanana();
  MouseRead();
  BananaFromMouse(1);
  EXPECT_EQ(BananaX, 134);
  UnstretchBanana();
  MouseRead();
  BananaFromMouse(1);
  EXPECT_EQ(BananaX, 150);
}

TEST_F(BananaTest, MirroringWhileStretchedDoesNotJump) {
  BananaStretched = true;
  MouseXRange(120, 472);
  BananaX = BananaPrevX = 150;
  MirrorControls();
  MouseRead();
  EXPECT_EQ(MouseX, 593 - 300);
  BananaFromMouse(1);
  EXPECT_EQ(BananaX, 150);
  // Moving the mouse right now moves the banana left.
  MouseMoveTo(uint16_t(MouseX + 10), 80);
  MouseRead();
  BananaFromMouse(1);
  EXPECT_EQ(BananaX, 145);
}

TEST_F(BananaTest, ReboundShowsTwoStepsMoreBendThenOneThenItsOwn) {
  BananaBend = 4;
  BananaBounce = 2;
  // Bend 4 plus 2 would be 6 but stops at 5, the next pass shows 4 plus 1, and the third shows 4
  // itself.
  const int expected[] = {5, 5, 4};
  for (int picture : expected) {
    EraseBanana(BananaX, false);
    DrawBanana(BananaX, BananaBend, false, false);
    EXPECT_TRUE(ScreenShows(BananaX, 180, BananaPictureInForce(0, picture))) << picture;
  }
  EXPECT_EQ(BananaBounce, 0);
}

TEST_F(BananaTest, LooksAndEraseBox) {
  BananaX = 236;
  DrawBanana(BananaX, 3, false, true);
  EXPECT_TRUE(ScreenShows(236, 180, CatchingBananaTable[5 + 2]));
  DrawBanana(100, 2, true, false);
  EXPECT_TRUE(ScreenShows(100, 180, CatchingBananaTable[10 + 1]));
  RulesVersion = 1;  // the pictures its demos were recorded with
  DrawBanana(100, 2, false, false);
  EXPECT_TRUE(ScreenShows(100, 180, BananaPicture(0, 2)));
  // The first draw put a banana at 236, so there is something for this wide erase to remove.
  EraseBanana(236, true);  // ends at x 319
  for (int x = 236; x < 320; ++x)
    for (int y = 180; y < 199; ++y) ASSERT_EQ(ScreenAt(x, y), 0) << x << "," << y;
}

TEST_F(BananaTest, UpAndDownBendEveryThirdFrameWithinOneToFive) {
  KeyState.Up = 1;
  int framesToFlat = 0;
  // The count of 100 ends the loop if the bend never reaches 1.
  while (BananaBend > 1 && framesToFlat < 100) {
    PlayKeys(1);
    framesToFlat++;
  }
  EXPECT_EQ(framesToFlat, 12);
  for (int i = 0; i < 10; ++i) PlayKeys(1);
  EXPECT_EQ(BananaBend, 1);
  KeyState.Up = 0;
  KeyState.Down = 1;
  // Thirty frames allow ten steps, more than the four from 1 to 5, so the upper limit is what
  // stops it.
  for (int i = 0; i < 30; ++i) PlayKeys(1);
  EXPECT_EQ(BananaBend, 5);
  KeyState.Down = 0;
}
