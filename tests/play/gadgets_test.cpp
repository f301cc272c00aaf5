/*
 * Exercises catching, selecting and using gadgets, plus the cheat and Escape keys, without the
 * play loop. CatchGadget either applies a kind at once (3 and 5) or puts it into the next
 * inventory slot; UseGadget then acts for the selected slot, and the first gadget caught is
 * selected by itself. Shots already under way advance only when a test calls MoveLaser, or
 * MoveFizz and FizzBlast, so the loops count frames by hand.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/play/banana.h"
#include "game/play/berries.h"
#include "game/play/falling.h"
#include "game/play/gadgets.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "gfx/artwork.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "tests/play/play_fixture.h"

using GadgetsTest = PlayTest;

// The play loop's keyboard step with its selection follow-up.
static void KeysFrame() {
  // PlayKeys only changes the number in SelectedSlot; SelectSlot needs the old slot as well, to
  // take back its underline and the banana's look.
  uint8_t before = SelectedSlot;
  PlayKeys(1);
  if (SelectedSlot != before) SelectSlot(1, before, SelectedSlot);
}

// Stretching moves the banana 16 pixels left, from 200 to 184, and leaving the slot brings it
// back. The underline in colour 14 lies in row 173, right below the 13 pixel high icon.
TEST_F(GadgetsTest, FirstGadgetIsSelectedAtOnce) {
  CatchGadget(1, 1);
  EXPECT_EQ(GadgetCount, 1);
  EXPECT_EQ(SelectedSlot, 1);
  EXPECT_TRUE(BananaStretched);
  EXPECT_EQ(BananaX, 184);
  EXPECT_EQ(Score, 10);
  EXPECT_EQ(Effects, std::vector<uint8_t>{7});
  EXPECT_TRUE(ScreenShows(3, 160, GadgetIcons[1]));
  for (int x = 3; x < 16; ++x) EXPECT_EQ(ScreenAt(x, 173), 14);

  CatchGadget(1, 2);  // the second is not selected
  EXPECT_EQ(SelectedSlot, 1);
  EXPECT_TRUE(ScreenShows(18, 160, GadgetIcons[2]));
  KeyState.Right = 1;
  // A held arrow key moves the selection only in its sixth frame.
  for (int frame = 1; frame <= 6; ++frame) {
    KeysFrame();
    EXPECT_EQ(SelectedSlot, frame < 6 ? 1 : 2) << frame;
  }
  KeyState.Right = 0;
  EXPECT_TRUE(BananaLaserLook);
  EXPECT_FALSE(BananaStretched);
  EXPECT_EQ(BananaX, 200);
  EXPECT_EQ(ScreenAt(3, 173), 0);
  EXPECT_EQ(ScreenAt(18, 173), 14);
}

TEST_F(GadgetsTest, LeftFromSlotOneSelectsNothing) {
  CatchGadget(1, 8);
  KeyState.Left = 1;
  for (int frame = 0; frame < 6; ++frame) KeysFrame();
  KeyState.Left = 0;
  EXPECT_EQ(SelectedSlot, 0);
  EXPECT_FALSE(BananaLaserLook || BananaStretched);
  EXPECT_EQ(ScreenAt(3, 173), 0);
}

TEST_F(GadgetsTest, IconsFillRowsOfThree) {
  // Kinds 3 and 5 are left out because they take effect at once and fill no slot.
  const uint8_t kinds[] = {1, 2, 4, 6, 7, 8};
  for (uint8_t k : kinds) CatchGadget(1, k);
  const int positions[][2] = {{3, 160}, {18, 160}, {33, 160}, {3, 175}, {18, 175}, {33, 175}};
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(GadgetSlots[1][s + 1], kinds[s]);
    EXPECT_TRUE(ScreenShows(positions[s][0], positions[s][1], GadgetIcons[kinds[s]])) << s;
  }
  EXPECT_EQ(GadgetCount, 6);
  EXPECT_TRUE(FizzReady[1]);
  EXPECT_EQ(Score, 20);
}

// The second catch on the same level is ignored altogether: no life, no points and no effect.
TEST_F(GadgetsTest, ExtraLifeOncePerLevel) {
  CatchGadget(1, 3);
  EXPECT_EQ(Lives, 4);
  EXPECT_EQ(Score, 10);
  CatchGadget(1, 3);
  EXPECT_EQ(Lives, 4);
  EXPECT_EQ(Score, 10);
  EXPECT_EQ(Effects, std::vector<uint8_t>{7});
  EXPECT_EQ(GadgetCount, 0);
}

TEST_F(GadgetsTest, GrimbosRevengeMirrorsTheControls) {
  CatchGadget(1, 5);
  EXPECT_TRUE(ControlsMirrored);
  MouseRead();
  EXPECT_EQ(MouseX, 678 - 400);
  EXPECT_EQ(GadgetCount, 0);
}

TEST_F(GadgetsTest, LaserNeedsTheQuibInFlightAndOneShotAtATime) {
  CatchGadget(1, 2);
  UseGadget(1);
  EXPECT_FALSE(LaserActive);  // the quib still rests on the banana
  QuibOnBanana = false;
  Effects.clear();
  UseGadget(1);
  EXPECT_TRUE(LaserActive);
  EXPECT_EQ(LaserX, 216);
  EXPECT_EQ(LaserY, 170);
  UseGadget(1);
  EXPECT_EQ(Effects, std::vector<uint8_t>{2});
  int frames = 0;
  // From y 170 the shot climbs 5 pixels a frame, so it is gone after 170 / 5 = 34 frames and must
  // leave no trace in its columns.
  while (LaserActive && frames < 100) {
    MoveLaser();
    frames++;
  }
  EXPECT_EQ(frames, 34);
  for (int y = 0; y < 180; ++y) {
    EXPECT_EQ(ScreenAt(216, y), 0);
    EXPECT_EQ(ScreenAt(223, y), 0);
  }
}

TEST_F(GadgetsTest, LaserStopsAtTheFirstRowWithABerryInEitherColumn) {
  // LaserX 216: columns (216 - 66) div 14 = 10 and (216 - 55) div 14 = 11.
  SetCell(LevelGrid, 11, 6, 4, StatusExplode);
  SetCell(LevelGrid, 10, 6, 4, StatusPerm);
  SetCell(LevelGrid, 10, 2, 4, StatusExplode);
  QuibOnBanana = false;
  CatchGadget(1, 2);
  UseGadget(1);
  int frames = 0;
  // The berry that may explode falls, while the permanent one beside it and the one in row 2 stay.
  // At y 100 the shot is still in row 99 div 14 = 7, so 95 is its first step in row 6.
  while (LaserActive && frames < 100) {
    MoveLaser();
    frames++;
  }
  EXPECT_EQ(LevelGrid[11][6].Kind, 0);
  EXPECT_EQ(LevelGrid[10][6].Kind, 4);
  EXPECT_EQ(LevelGrid[10][2].Kind, 4);
  EXPECT_EQ(FallingCount, 1);
  EXPECT_EQ(LaserY, 95);  // row (95 - 1) div 14 = 6
}

TEST_F(GadgetsTest, FizzFiresOnceUntilF6) {
  CheatMode = true;
  CatchGadget(1, 6);
  Effects.clear();
  UseGadget(1);
  EXPECT_TRUE(FizzActive);
  EXPECT_EQ(FizzX, 208);
  EXPECT_EQ(FizzY, 160);
  // Cleared by hand, as if the flight had ended, to show that the spent fizz stays spent. F6 then
  // arms it again without a second catch: Effects holds only the two launches.
  FizzActive = false;
  UseGadget(1);
  EXPECT_FALSE(FizzActive);
  KeyState.F[6] = 1;
  PlayKeys(1);
  KeyState.F[6] = 0;
  EXPECT_TRUE(FizzReady[1]);
  UseGadget(1);
  EXPECT_TRUE(FizzActive);
  EXPECT_EQ(Effects, (std::vector<uint8_t>{9, 9}));
}

TEST_F(GadgetsTest, FizzBoresAChannelAndIsGoneAfter80Frames) {
  // FizzX 208: (208 - 66) mod 14 = 2, two columns wide: 10 and 11.
  for (int row = 0; row < GridRows; ++row) {
    SetCell(LevelGrid, 10, row, 3, StatusExplode);
    SetCell(LevelGrid, 11, row, 3, StatusPerm);
    SetCell(LevelGrid, 12, row, 3, StatusExplode);
  }
  CatchGadget(1, 6);
  UseGadget(1);
  Effects.clear();
  int frames = 0;
  while (FizzActive && frames < 200) {
    MoveFizz();
    // A fizz that MoveFizz has just ended must not blast again. Effects 13 sound once for each
    // berry taken from column 10, then 14 at the end.
    if (FizzActive) FizzBlast();
    frames++;
  }
  EXPECT_EQ(frames, 80);
  for (int row = 0; row < GridRows; ++row) {
    EXPECT_EQ(LevelGrid[10][row].Kind, 0) << row;
    EXPECT_EQ(LevelGrid[11][row].Kind, 3) << row;
    EXPECT_EQ(LevelGrid[12][row].Kind, 3) << row;
  }
  EXPECT_EQ(Effects.back(), 14);
  EXPECT_EQ(std::count(Effects.begin(), Effects.end(), 13), 10);
  EXPECT_EQ(Effects.size(), 11u);
}

TEST_F(GadgetsTest, NuclearBombCompletesTheLevel) {
  CatchGadget(1, 4);
  UseGadget(1);
  EXPECT_TRUE(LevelComplete);
}

TEST_F(GadgetsTest, RadioBananaHeadsForThePlaceUnderTheQuib) {
  CatchGadget(1, 7);
  QuibOnBanana = false;
  QuibX = 150.7;
  for (bool mirrored : {false, true}) {
    ControlsMirrored = mirrored;
    UseGadget(1);
    MouseRead();
    // The quib's 150.7 is cut to 150, less 16 gives banana place 134, and mouse units are half
    // pixels, so 268. With mirrored controls BananaFromMouse turns that into 678 - 268 = 410,
    // which is place 205.
    EXPECT_EQ(MouseX, 2 * 134);
    BananaPrevX = mirrored ? 205 : 134;
    BananaFromMouse(1);
    EXPECT_EQ(BananaX, mirrored ? (678 - 268) / 2 : 134);
  }
}

TEST_F(GadgetsTest, RadioQuibPullsTheQuibTowardTheBanana) {
  struct Case {
    int16_t bananaX;
    double quibX, vy;
    double vx, newVY;
  };
  // The pull is a 32nd of the way from the quib to BananaX + 16: 76 - 300 = -224 gives -7. The
  // squared speed is 4, so vy becomes the root of |4 - 49| = 45 and keeps its sign.
  const Case cases[] = {
      {60, 300, -1, -7.0, -std::sqrt(45.0)},   // far right: only rightward speeds are limited
      {278, 62, 1, 1.6, std::sqrt(4 - 2.56)},  // far left: limited to 0.8 x 2
      {100, 116, -1, 0, -2},
  };
  CatchGadget(1, 8);
  for (const Case& c : cases) {
    BananaX = c.bananaX;
    QuibX = c.quibX;
    QuibVX = 0.3;
    QuibVY = c.vy;
    UseGadget(1);
    EXPECT_NEAR(QuibVX, c.vx, 1e-12);
    EXPECT_NEAR(QuibVY, c.newVY, 1e-12);
  }
}

TEST_F(GadgetsTest, CheatKeysGiveEachKindOncePerLevel) {
  CheatMode = true;
  for (int k = 1; k <= 8; ++k) KeyState.F[k] = 1;
  PlayKeys(1);
  PlayKeys(1);
  for (int k = 1; k <= 8; ++k) KeyState.F[k] = 0;
  EXPECT_EQ(GadgetCount, 6);
  EXPECT_EQ(Lives, 4);
  EXPECT_TRUE(ControlsMirrored);
  EXPECT_EQ(std::count(Effects.begin(), Effects.end(), 7), 8);
  for (int k = 1; k <= 8; ++k) EXPECT_TRUE(GadgetTaken[1][k]);

  CheatMode = false;
  // Forgets what was taken, so that only the missing cheat mode can stop F1 from giving the
  // gadget.
  std::memset(GadgetTaken, 0, sizeof GadgetTaken);
  KeyState.F[1] = 1;
  PlayKeys(1);
  KeyState.F[1] = 0;
  EXPECT_EQ(GadgetCount, 6);
}

TEST_F(GadgetsTest, EscapeSetsQuit) {
  KeyState.Escape = 1;
  PlayKeys(1);
  KeyState.Escape = 0;
  EXPECT_TRUE(Quit);
}
