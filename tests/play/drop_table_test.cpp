// Straight-down drops onto the drawn banana, through the play loop's own
// frame steps: every look that strikes differently (normal, stretched),
// every game speed and bend, every place at which the quib lies over the
// banana, and eight arrival times spread over one frame's fall.
// Under each rules version the table says how often a strike leaves the
// other way than the rebound sends it and how often the quib falls through.
#include <cmath>
#include <cstdio>
#include <string>

#include "game/data/settings.h"
#include "game/play/banana.h"
#include "game/play/quib.h"
#include "gfx/gfx.h"
#include "pc/demo.h"
#include "tests/play/play_fixture.h"

namespace {

using DropTableTest = PlayTest;

constexpr int DropBananaX = 150;

struct DropFigures {
  int Drops = 0, Strikes = 0, WrongWay = 0, FellThrough = 0;
  int FellThroughCoveringThree = 0;  // where the quib's samples covered 3 or more columns
  std::string FirstFall;             // where the first of those was
};

// The way the banana's rebound sends a quib falling straight down at x:
// -1 left, +1 right, 0 straight up.
int ReboundWay(double x, double speed) {
  QuibX = x;
  QuibVX = 0;
  QuibVY = speed;
  BananaRebound();
  BananaBounce = 0;
  return QuibVX < 0 ? -1 : QuibVX > 0 ? 1 : 0;
}

enum class Drop { Struck, FellThrough, TurnedElsewise };

// One drop as the play loop's frames run it.
Drop DropOnce(double x, double y, double speed) {
  FillBox(61, 1, 257, 199, 0);
  BananaX = BananaPrevX = DropBananaX;
  BananaBounce = 0;
  DrawBanana(BananaX, BananaBend, false, BananaStretched);
  QuibX = QuibPrevX = x;
  QuibY = QuibPrevY = y;
  QuibVX = 0;
  QuibVY = speed;
  BananaHitsSinceBerry = 0;
  LifeLost = false;
  for (int frame = 0; frame < 200; ++frame) {
    FlightFrame();
    if (BananaHitsSinceBerry > 0) return Drop::Struck;
    if (LifeLost) return Drop::FellThrough;
    if (QuibVY < 0) return Drop::TurnedElsewise;
  }
  return Drop::TurnedElsewise;
}

DropFigures DropTable(int rules) {
  RulesVersion = rules;
  DropFigures figures;
  for (bool stretched : {false, true}) {
    BananaStretched = stretched;
    const int width = stretched ? 82 : 41;
    for (uint8_t speed = 1; speed <= 7; ++speed) {
      GameSpeed = speed;
      QuibSpeedSq = uint8_t(2 * speed + 2);
      const double v = std::sqrt(double(QuibSpeedSq));
      for (uint8_t bend = 1; bend <= 5; ++bend) {
        BananaBend = bend;
        // Wherever the quib's lowest samples cover two or more of the
        // banana's columns: one alone can never block a side.
        for (int dx = -8; dx <= width - 2; ++dx) {
          const double x = DropBananaX + dx;
          const int way = ReboundWay(x, v);
          const int covered = std::min(dx + 9, width - 1) - std::max(dx, 0) + 1;
          for (int timing = 0; timing < 8; ++timing) {
            ++figures.Drops;
            const Drop drop = DropOnce(x, 140 + v * timing / 8, v);
            if (drop == Drop::Struck) {
              ++figures.Strikes;
              const int left = QuibVX < 0 ? -1 : QuibVX > 0 ? 1 : 0;
              if (left * way < 0) ++figures.WrongWay;
            } else if (drop == Drop::FellThrough) {
              ++figures.FellThrough;
              if (covered >= 3 && figures.FellThroughCoveringThree++ == 0)
                figures.FirstFall = std::string(stretched ? "stretched" : "normal") + " speed " +
                                    std::to_string(speed) + " bend " + std::to_string(bend) + " at +" +
                                    std::to_string(dx) + " timing " + std::to_string(timing);
            }
          }
        }
      }
    }
  }
  std::printf(
      "rules %d: %d drops, %d strikes, %d the wrong way (%.1f %%), %d fell through (%.1f %%), "
      "%d of them over 3 or more columns\n",
      rules, figures.Drops, figures.Strikes, figures.WrongWay, 100.0 * figures.WrongWay / figures.Strikes,
      figures.FellThrough, 100.0 * figures.FellThrough / figures.Drops, figures.FellThroughCoveringThree);
  return figures;
}

// Each rules version's table, drawn once for the tests that read it.
const DropFigures& Figures(int rules) {
  static DropFigures figures[NewestRulesVersion + 1];
  static bool drawn[NewestRulesVersion + 1];
  if (!drawn[rules]) figures[rules] = DropTable(rules);
  drawn[rules] = true;
  return figures[rules];
}

TEST_F(DropTableTest, StrikesLeaveTheWayTheReboundSends) {
  const DropFigures& old = Figures(1);
  EXPECT_GT(old.WrongWay, old.Strikes / 10) << "rules 1 must keep its side rebounds for its demos";
  const DropFigures& figures = Figures(2);
  EXPECT_LE(figures.WrongWay * 200, figures.Strikes) << "more than 0.5 % of strikes the wrong way";
}

TEST_F(DropTableTest, TheEndsCatchTheQuib) {
  const DropFigures& old = Figures(1);
  EXPECT_GT(old.FellThroughCoveringThree, 0) << "rules 1 must keep its pictures for its demos";
  const DropFigures& figures = Figures(2);
  EXPECT_LE(figures.FellThrough * 100, figures.Drops) << "more than 1 % of drops fell through";
  EXPECT_EQ(figures.FellThroughCoveringThree, 0) << "the first: " << figures.FirstFall;
}

}  // namespace
