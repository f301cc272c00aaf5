#include <cmath>
#include <string>

#include "game/data/settings.h"
#include "game/play/banana.h"
#include "game/play/berries.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "gfx/gfx.h"
#include "input/mouse.h"
#include "levels/random.h"
#include "pc/demo.h"
#include "tests/play/play_fixture.h"

using QuibTest = PlayTest;

TEST_F(QuibTest, BananaShapeTable) {
  const std::pair<int, int> entries[] = {{-20, -80}, {0, -30}, {2, -26}, {15, -1}, {16, 1}, {17, 1},
                                         {20, 6},    {38, 42}, {42, 50}, {43, 53}, {52, 80}};
  for (auto [i, n] : entries) EXPECT_EQ(BananaShape[i], n) << "entry " << i;
}

TEST_F(QuibTest, BananaReboundAngles) {
  struct Case {
    double quibX;
    uint8_t bend;
    bool stretched;
    double vx, vy;
  };
  const Case cases[] = {
      {217.5, 5, false, -0.2394, -1.9856},  // shape 20, angle 24
      {236.0, 5, false, -1.2500, -1.5612},  // shape 38, angle 168, limited
      {200.0, 5, false, 0.9938, -1.7356},   // shape 2, angle -104
      {244.5, 1, false, -0.5045, -1.9353},  // n = 65: angle 51, not 52 (-0.5141)
  };
  for (const Case& c : cases) {
    BananaX = 200;
    BananaBend = c.bend;
    BananaStretched = c.stretched;
    QuibX = c.quibX;
    QuibVX = 0;
    QuibVY = 2;
    BananaRebound();
    EXPECT_NEAR(QuibVX, c.vx, 5e-5) << c.quibX;
    EXPECT_NEAR(QuibVY, c.vy, 5e-5) << c.quibX;
  }
  EXPECT_EQ(BananaBounce, 2);
  ASSERT_FALSE(EffectCalls.empty());
  EXPECT_EQ(EffectCalls.back().Effect, 3);
  EXPECT_EQ(EffectCalls.back().Param, 1);
}

TEST_F(QuibTest, ReboundOffTheBananasEndsReadsInsideTheShapeTable) {
  BananaX = 60;
  for (double x : {0.0, 300.0}) {
    QuibX = x;
    QuibVX = 0.5;
    QuibVY = 1.9;
    BananaRebound();
    EXPECT_LT(QuibVY, 0);
    EXPECT_NEAR(QuibVX * QuibVX + QuibVY * QuibVY, 4.0, 1e-9);
  }
}

// The first seed whose first draw of Random (300) is r.
static uint32_t SeedDrawing(uint16_t r) {
  for (uint32_t seed = 0;; ++seed) {
    SetRandomSeed(seed);
    if (Random(300) == r) return seed;
  }
}

TEST_F(QuibTest, LaunchVelocities) {
  struct Case {
    uint16_t r;
    uint8_t speed;
    double vx, vy;
  };
  const Case cases[] = {
      {0, 1, -1.00, -std::sqrt(3.0)},
      {299, 1, 1.99, -std::sqrt(4 - 1.99 * 1.99)},
      {100, 7, 0.00, -4.0},
  };
  for (const Case& c : cases) {
    QuibSpeedSq = uint8_t(2 * c.speed + 2);
    SetRandomSeed(SeedDrawing(c.r));
    RapidRebounds = 9;
    Effects.clear();
    LaunchQuib(true);
    EXPECT_NEAR(QuibVX, c.vx, 1e-12);
    EXPECT_NEAR(QuibVY, c.vy, 1e-12);
    EXPECT_EQ(RapidRebounds, 0);
    EXPECT_EQ(Effects, std::vector<uint8_t>{2});
  }
  EXPECT_NEAR(-std::sqrt(4 - 1.99 * 1.99), -0.1997, 1e-4);
}

TEST_F(QuibTest, RestsOnTheBananaUntilAPressPastTheLatch) {
  BananaX = 100;
  BananaStretched = true;
  RestQuibOnBanana();
  EXPECT_EQ(QuibX, 132);
  EXPECT_EQ(QuibY, 170);
  EXPECT_TRUE(QuibOnBanana);
  MouseButtons.Left = true;
  LaunchLatch = true;
  RestQuibOnBanana();
  EXPECT_TRUE(QuibOnBanana);
  LaunchLatch = false;
  RestQuibOnBanana();
  EXPECT_FALSE(QuibOnBanana);
  EXPECT_LT(QuibVY, 0);
}

TEST_F(QuibTest, Walls) {
  struct Case {
    double x, y, vx, vy;
    double newVX, newVY;
  };
  const Case cases[] = {
      {62.5, 100, -1, 1, 1, 1},     // left: turns right
      {64.5, 100, -2, 1, 2, 1},     // ix 62
      {307.5, 100, 1, 1, -1, 1},    // right
      {150, 5, 0.5, -2, 0.5, 2},    // top band: down
      {62.5, 100, 0.2, 1, 0.2, 1},  // lingering in the left band keeps going right
  };
  for (const Case& c : cases) {
    QuibX = c.x;
    QuibY = c.y;
    QuibVX = c.vx;
    QuibVY = c.vy;
    Effects.clear();
    MoveQuib();
    EXPECT_EQ(QuibVX, c.newVX) << c.x << "," << c.y;
    EXPECT_EQ(QuibVY, c.newVY) << c.x << "," << c.y;
    EXPECT_EQ(Effects, std::vector<uint8_t>{1}) << c.x << "," << c.y;
  }
}

TEST_F(QuibTest, ASideNeedsTwoSolidSamples) {
  for (int solid : {1, 2}) {
    FillBox(61, 1, 257, 197, 0);
    for (int k = 0; k < solid; ++k) PutPixel(int16_t(153 + 3 * k), 100, 40);  // top samples at y 100
    QuibX = 150.5;
    QuibY = 101.5;
    QuibVX = 0;
    QuibVY = -1;
    MoveQuib();
    EXPECT_EQ(QuibVY, solid == 2 ? 1 : -1) << solid;
  }
}

TEST_F(QuibTest, CornerCountsTwoRebounds) {
  FillBox(100, 91, 20, 1, 40);  // along the quib's top samples
  FillBox(100, 91, 1, 20, 40);  // along its left samples
  QuibX = 101;
  QuibY = 92;
  QuibVX = -1;
  QuibVY = -1;
  FramesSinceRebound = 40;
  RapidRebounds = 5;
  MoveQuib();  // at (100, 91): left and top blocked
  EXPECT_EQ(QuibVX, 1);
  EXPECT_EQ(QuibVY, 1);
  EXPECT_EQ(RapidRebounds, 1);  // the first clears the run, the second counts
  EXPECT_EQ(FramesSinceRebound, 0);
}

TEST_F(QuibTest, StrikesTheBanana) {
  FillBox(61, 180, 250, 13, 100);  // something solid where the banana lies
  BananaX = 200;
  BananaBend = 5;
  QuibX = 217.5;
  QuibY = 169.5;
  QuibVX = 0;
  QuibVY = 2;
  FramesSinceBananaHit = 77;
  MoveQuib();  // iy 171: the bottom samples at y 180
  EXPECT_EQ(BananaHitsSinceBerry, 1);
  EXPECT_EQ(FramesSinceBananaHit, 0);
  EXPECT_NEAR(QuibVX, -0.2394, 5e-5);
  EXPECT_LT(QuibVY, 0);
  EXPECT_FALSE(LifeLost);
}

// Frames of flight over the banana drawn as the play loop draws it, until
// the quib has struck the banana and left it upward, or is lost.
static void FlyOverTheBanana() {
  int16_t strikes = BananaHitsSinceBerry;
  for (int frame = 0; frame < 100 && !LifeLost; ++frame) {
    FlightFrame();
    if (BananaHitsSinceBerry > strikes && QuibY < 165) return;
  }
}

// A quib dropped straight down from high above at speed 1.
static void DropQuib(double x) {
  QuibX = QuibPrevX = x;
  QuibY = QuibPrevY = 100;
  QuibVX = 0;
  QuibVY = 2;
  BananaHitsSinceBerry = 0;
  LifeLost = false;
}

TEST_F(QuibTest, ReboundExamplesOverTheDrawnBanana) {
  struct Case {
    double quibX, vx, vy;
  };
  const Case cases[] = {
      {217.5, -0.2394, -1.9856},  // shape 20, angle 24
      {236.0, -1.2500, -1.5612},  // shape 38, angle 168, limited to 1.25
      {200.0, 0.9938, -1.7356},   // shape 2, angle -104
  };
  // The same under both rules: no side rebound turns these.
  for (int rules : {1, 2})
    for (const Case& c : cases) {
      RulesVersion = rules;
      BananaX = 200;
      BananaBend = 5;
      BananaBounce = 0;
      FillBox(61, 1, 257, 199, 0);
      DrawBanana(BananaX, BananaBend, false, false);
      DropQuib(c.quibX);
      while (BananaHitsSinceBerry == 0 && !LifeLost) {
        EraseQuib(QuibPrevX, QuibPrevY);
        MoveQuib();
        QuibPrevX = QuibX;
        QuibPrevY = QuibY;
      }
      const std::string where = std::to_string(c.quibX) + " under rules " + std::to_string(rules);
      EXPECT_EQ(BananaHitsSinceBerry, 1) << where;
      EXPECT_NEAR(QuibVX, c.vx, 5e-5) << where;
      EXPECT_NEAR(QuibVY, c.vy, 5e-5) << where;
      FlyOverTheBanana();
      EXPECT_EQ(BananaHitsSinceBerry, 1) << where << ": struck again on the way up";
      EXPECT_NEAR(QuibVX, c.vx, 5e-5) << where;
    }
}

// Straight down onto every place along each picture, each bend and look:
// right of the shape's centre the quib must leave to the left, left of it
// to the right. Where the bend is too slight to turn it at all (angle
// index 0) it goes straight back up. The centre itself is the flat middle
// of the shape (slope +-1, shape indices 15 to 17), where the turn is at
// most 4/200 radian: there the quib only has to go back up almost straight.
TEST_F(QuibTest, StrikesLeaveTowardTheBowlsMiddle) {
  for (int look = 0; look < 3; ++look) {
    BananaStretched = look == 1;
    BananaLaserLook = look == 2;
    const int width = BananaStretched ? 82 : 41, d = BananaStretched ? 2 : 1, k = BananaStretched ? 2 : 4;
    for (uint8_t bend = 1; bend <= 5; ++bend) {
      BananaBend = bend;
      // From the first place where the quib's samples cover two of the
      // banana's columns to the last.
      for (int dx = -8; dx <= width - 2; ++dx) {
        BananaX = 150;
        BananaBounce = 0;
        FillBox(61, 1, 257, 199, 0);
        DropQuib(BananaX + dx);
        FlyOverTheBanana();
        const int n = BananaShape[Trunc(dx + 2.5) / d];
        const std::string where = "look " + std::to_string(look) + " bend " + std::to_string(bend) + " at +" +
                                  std::to_string(dx) + " (slope " + std::to_string(n) + ")";
        ASSERT_GE(BananaHitsSinceBerry, 1) << where << ": fell through";
        EXPECT_FALSE(LifeLost) << where;
        EXPECT_LT(QuibVY, 0) << where;
        if (bend * k * n / 5 == 0)
          EXPECT_EQ(QuibVX, 0) << where;
        else if (n == 1 || n == -1)
          EXPECT_LT(std::fabs(QuibVX), 0.05) << where;
        else if (n > 0)
          EXPECT_LT(QuibVX, 0) << where;
        else
          EXPECT_GT(QuibVX, 0) << where;
      }
    }
  }
}

TEST_F(QuibTest, LostBelowTheBanana) {
  for (double y : {191.5, 190.5}) {
    LifeLost = false;
    QuibX = 150;
    QuibY = y;
    QuibVX = 0;
    QuibVY = 2;
    MoveQuib();
    EXPECT_EQ(LifeLost, y + 2 >= 193) << y;
  }
  // Erasing and drawing a quib partly below the screen stays on it.
  EraseQuib(QuibX, QuibY);
  DrawQuib(QuibX, QuibY);
}

TEST_F(QuibTest, NewDirectionAfter400FramesOnTheWayUp) {
  QuibX = QuibY = 100;
  QuibVX = 1;
  QuibVY = 1;
  FramesSinceBananaHit = 399;
  MoveQuib();
  EXPECT_EQ(FramesSinceBananaHit, 400);  // moving down: nothing yet
  QuibVY = -1;
  Effects.clear();
  MoveQuib();
  EXPECT_EQ(FramesSinceBananaHit, 0);
  EXPECT_LT(QuibVY, 0);
  EXPECT_NEAR(QuibVX * QuibVX + QuibVY * QuibVY, 4.0, 1e-9);
  EXPECT_TRUE(Effects.empty());
}

TEST_F(QuibTest, StuckQuibGoesBackOntoTheBanana) {
  SetCell(LevelGrid, 5, 5, 3, StatusPerm);
  QuibX = 136;
  QuibY = 71;
  QuibOnBanana = false;
  RapidRebounds = 30;
  CheckStuckQuib();
  EXPECT_FALSE(QuibOnBanana);
  RapidRebounds = 31;
  CheckStuckQuib();
  EXPECT_TRUE(QuibOnBanana);
  EXPECT_TRUE(LaunchLatch);
  EXPECT_EQ(RapidRebounds, 0);
  EXPECT_EQ(Effects, std::vector<uint8_t>{6});
}

TEST_F(QuibTest, EraseAndDrawLimitTheCallersX) {
  double x = 40, y = 100;
  DrawQuib(x, y);
  EXPECT_EQ(x, 62);
  x = 330;
  EraseQuib(x, y);
  EXPECT_EQ(x, 311);
}
