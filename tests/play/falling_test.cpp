/*
 * Checks falling berries and gadgets by writing them straight into FallingObjects, whose slots
 * count from 1, with FallingCount set to match. UpdateFalling then moves, draws, catches and
 * removes them, and the tests read the outcome from Score, Effects, the gadget slots and the
 * screen. No play loop runs here, so tests that last many frames step FramePhase through 1, 2, 3
 * themselves.
 */
#include "game/play/falling.h"
#include "game/data/players.h"
#include "game/play/banana.h"
#include "game/play/berries.h"
#include "game/play/gadgets.h"
#include "game/play/playergrids.h"
#include "gfx/artwork.h"
#include "tests/play/play_fixture.h"

using FallingTest = PlayTest;

// From y 169 one step brings an object to the catch line, where it leaves the list whether caught
// or not. With the banana at 100 a catch needs x from 100 - 12 to 100 + 41, or up to 100 + 83 when
// stretched.
TEST_F(FallingTest, CatchZoneEdges) {
  struct Case {
    bool stretched;
    int16_t x;
    bool caught;
  };
  const Case cases[] = {{false, 88, true},   {false, 141, true}, {false, 87, false},
                        {false, 142, false}, {true, 183, true},  {true, 184, false}};
  for (const Case& c : cases) {
    BananaX = 100;
    BananaStretched = c.stretched;
    Score = 0;
    Effects.clear();
    FallingObjects[1] = {c.x, 169, 20, 0};
    FallingCount = 1;
    UpdateFalling(1);
    EXPECT_EQ(FallingCount, 0) << c.x;
    EXPECT_EQ(Score, c.caught ? 10 : 0) << c.x;
    EXPECT_EQ(Effects, c.caught ? std::vector<uint8_t>{6} : std::vector<uint8_t>{}) << c.x;
  }
}

// Row 0 lies 9 * 14 = 126 pixels above row 9 and takes 170 - 44 = 126 frames longer: one pixel a
// frame.
TEST_F(FallingTest, FramesFromLiberationToTheCatchLine) {
  for (auto [row, frames] : {std::pair<int, int>{9, 44}, {0, 170}}) {
    SetCell(LevelGrid, 0, row, 5, StatusExplode);
    HitCell(0, uint8_t(row), false);
    ASSERT_EQ(FallingCount, 1);
    int n = 0;
    while (FallingCount > 0 && n < 1000) {
      UpdateFalling(1);
      FramePhase = uint8_t(FramePhase % 3 + 1);
      n++;
    }
    EXPECT_EQ(n, frames) << row;
  }
}

TEST_F(FallingTest, RemovalKeepsTheOrder) {
  BananaX = 250;  // none of them is caught
  for (int i = 1; i <= 5; ++i) FallingObjects[i] = {int16_t(66 + 14 * i), int16_t(i % 2 == 0 ? 169 : 50), 17, 0};
  FallingCount = 5;
  // Objects 2 and 4 reach the line and go; 3 and 5 close up into slots 2 and 3, and the freed
  // slots are zeroed. The Y of 51 shows that object 3 still moved exactly once.
  UpdateFalling(1);
  ASSERT_EQ(FallingCount, 3);
  EXPECT_EQ(FallingObjects[1].X, 66 + 14);
  EXPECT_EQ(FallingObjects[2].X, 66 + 42);
  EXPECT_EQ(FallingObjects[3].X, 66 + 70);
  EXPECT_EQ(FallingObjects[2].Y, 51);
  for (int i = 4; i <= 5; ++i) EXPECT_EQ(FallingObjects[i].X, 0);
}

TEST_F(FallingTest, DrawsGadgetIconsAndBerryFrames) {
  BananaX = 250;
  FallingObjects[1] = {100, 50, 6, 0};
  FallingObjects[2] = {150, 50, 20, 0};
  FallingCount = 2;
  FramePhase = 2;
  UpdateFalling(1);
  EXPECT_TRUE(ScreenShows(100, 51, GadgetIcons[6]));
  // Keyed: where the picture has colour 0 the black erase box shows.
  EXPECT_TRUE(ScreenShows(150, 51, BerryPicture(2, 5)));
}

TEST_F(FallingTest, CaughtGadgetGoesToTheInventoryWithoutEffect6) {
  BananaX = 100;
  FallingObjects[1] = {110, 169, 4, 0};
  FallingCount = 1;
  UpdateFalling(1);
  EXPECT_EQ(Effects, std::vector<uint8_t>{7});
  EXPECT_EQ(GadgetSlots[1][1], 4);
  EXPECT_EQ(Score, 0);
}

TEST_F(FallingTest, BurstLastsSevenPicturesWithoutPoints) {
  BananaX = 250;
  FallingObjects[1] = {100, 20, 19, 0};
  FallingCount = 1;
  BurstFalling(1);
  BurstFalling(1);  // a second strike while bursting changes nothing
  EXPECT_EQ(Effects, std::vector<uint8_t>{5});
  EXPECT_EQ(FallingObjects[1].Burst, 4);
  std::vector<int> shown;
  int frames = 0;
  while (FallingCount > 0 && frames < 100) {
    // Read before the update, which may advance the burst or empty the slot.
    int burst = FallingObjects[1].Burst;
    int16_t x = FallingObjects[1].X, y = int16_t(FallingObjects[1].Y + 1);
    UpdateFalling(1);
    if (FallingCount > 0 && ScreenShows(x, y, BerryPicture(burst, 4)) && (shown.empty() || shown.back() != burst))
      shown.push_back(burst);
    FramePhase = uint8_t(FramePhase % 3 + 1);
    frames++;
  }
  EXPECT_EQ(shown, (std::vector<int>{4, 5, 6, 7, 8, 9, 10}));
  EXPECT_GE(frames, 19);
  EXPECT_LE(frames, 21);
  EXPECT_EQ(Score, 0);
}

TEST_F(FallingTest, QuibReboundsFromFallingObjects) {
  struct Case {
    int16_t kind, burst;
    bool deflects;
    int16_t burstAfter;
  };
  // A berry's first hit starts its burst at 4. At 8 it still deflects without starting over, at 9
  // the quib passes through, and gadget kind 3 deflects without bursting.
  const Case cases[] = {{20, 0, true, 4}, {20, 8, true, 8}, {20, 9, false, 9}, {3, 0, true, 0}};
  for (const Case& c : cases) {
    FallingObjects[1] = {100, 100, c.kind, c.burst};
    FallingCount = 1;
    bool left = true, right = false, bottom = true, top = false;
    double vx = -1, vy = 1;
    QuibVsFalling(95, 95, left, right, bottom, top, vx, vy);
    EXPECT_EQ(left, !c.deflects) << c.kind << "/" << c.burst;
    EXPECT_EQ(bottom, !c.deflects);
    EXPECT_EQ(vx, c.deflects ? 1 : -1);
    EXPECT_EQ(vy, c.deflects ? -1 : 1);
    EXPECT_EQ(FallingObjects[1].Burst, c.burstAfter);
  }
  // Just out of reach: no overlap.
  FallingObjects[1] = {100, 100, 20, 0};
  bool left = true, right = true, bottom = true, top = true;
  double vx = -1, vy = 1;
  QuibVsFalling(84, 95, left, right, bottom, top, vx, vy);
  QuibVsFalling(95, 116, left, right, bottom, top, vx, vy);
  EXPECT_TRUE(left && right && bottom && top);
}
