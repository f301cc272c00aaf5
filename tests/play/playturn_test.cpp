/*
 * Plays whole turns on the headless machine, from the introduction to a lost life or a quit.
 * PlayTurn returns only when the turn is over, so each test first writes a level file, then
 * registers hooks that press keys, move the mouse and look at the game while it runs. HeadlessAt
 * acts at one retrace and HeadlessEveryFrame at every one; the hooks hold references to the test's
 * locals, which PlayTurn also changes. Final checks follow once it has returned.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/play/banana.h"
#include "game/play/berries.h"
#include "game/play/falling.h"
#include "game/play/gadgets.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "gfx/artwork.h"
#include "gfx/fonts.h"
#include "host/headless/headless.h"
#include "input/keyboard.h"
#include "pc/vga.h"
#include "tests/play/play_fixture.h"

using PlayTurnTest = PlayTest;

// Screens of the scripted runs go to $BRAMBO_SHOTS when it is set.
static void Shot(const std::string& name) {
  // Without the variable nothing is written.
  if (const char* dir = std::getenv("BRAMBO_SHOTS")) HeadlessSaveScreen(std::string(dir) + "/" + name + ".png");
}

static bool InBox(int x, int y, int left, int top, int size) {
  return x >= left && x < left + size && y >= top && y < top + size;
}

// The hooks run at every retrace; a frame of play has passed when the
// frame phase has moved on since the last one.
static bool FramePassed(uint8_t& lastPhase) {
  // The phase is noted even when the answer is no, so this must be called at every retrace. Frames
  // in which a level or life has ended don't count, as other things are on the screen then.
  bool passed = FramePhase != lastPhase;
  lastPhase = FramePhase;
  return passed && !LevelComplete && !LifeLost;
}

using Boxes = std::vector<std::pair<int, int>>;

// Top left corners of the live objects, whose slots count from 1.
static Boxes FallingBoxes() {
  Boxes boxes;
  for (int i = 1; i <= FallingCount; ++i) boxes.push_back({FallingObjects[i].X, FallingObjects[i].Y});
  return boxes;
}

static bool InAnyBox(int x, int y, const Boxes& boxes) {
  for (auto [left, top] : boxes)
    if (InBox(x, y, left, top, 13)) return true;
  return false;
}

// At the end of a frame every berry shows its whole picture wherever no
// moving object lies over it, and the quib its own picture except where a
// falling object lies or was erased this frame (the quib is drawn again
// after the retrace for that reason).
static std::string ScreenFaults(const Boxes& erased) {
  // Positions are fractional, but the quib is drawn at the whole pixel below.
  int qx = Trunc(QuibX), qy = Trunc(QuibY);
  const Boxes falling = FallingBoxes();
  for (int c = 0; c < GridColumns; ++c)
    for (int r = 0; r < GridRows; ++r) {
      int t = LevelGrid[c][r].Kind;
      // Empty cells and kinds above 120 have no picture to compare here.
      if (t == 0 || t > 120) continue;
      // Kinds map to a row and column of 11, both from 1: kind 5 is (1, 6), 40 is (4, 8) and 120
      // is (11, 11).
      const Image* picture = BerryPicture(t > 11 ? t / 11 + 1 : 1, t % 11 + 1);
      for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
          int sx = 66 + 14 * c + x, sy = 1 + 14 * r + y;
          // Moving things may cover a berry: the quib with its 7 by 7 box, falling objects with 13
          // by 13.
          if (InBox(sx, sy, qx, qy, 7) || InAnyBox(sx, sy, falling)) continue;
          if (ScreenAt(sx, sy) != ImagePixels(picture)[13 * y + x])
            return "hole in cell " + std::to_string(c) + "," + std::to_string(r);
        }
    }
  Boxes wiped = erased;  // objects gone this frame, and where the others were
  // Objects fall one pixel a frame, so the row just above each was wiped in this frame and may
  // have cut into the quib.
  for (auto [left, top] : falling) wiped.push_back({left, top - 1});
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      int sx = qx + x, sy = qy + y;
      if (InAnyBox(sx, sy, falling) || InAnyBox(sx, sy, wiped)) continue;
      if (ScreenAt(sx, sy) != ImagePixels(QuibPicture)[7 * y + x])
        return "quib not clean at " + std::to_string(sx) + "," + std::to_string(sy);
    }
  return "";
}

// Level 1 has one full bottom row to be cleared by play; on level 2 the banana dodges, so the quib
// is lost and the turn ends with one life fewer.
TEST_F(PlayTurnTest, ClearsALevelThenLosesALifeOnTheNext) {
  Grid first{}, second{};
  for (int c = 0; c < GridColumns; ++c) SetCell(first, c, 9, uint8_t(1 + c % 10), StatusExplode);
  SetCell(second, 0, 0, 5, StatusExplode);
  SetCell(second, 5, 3, 40, StatusPerm);
  WriteLevelFile({&first, &second});
  LoadLevel(1, 1);
  uint8_t level = 1;
  uint16_t fewestLeft = 999;
  std::string fault;
  int playFrames = 0;
  bool oopsShot = false, halfShot = false;
  uint8_t lastPhase = FramePhase;
  Boxes erased;
  HeadlessEveryFrame([&] {
    uint64_t n = HeadlessRetraces();
    // The button is down for one retrace in sixty.
    HeadlessButton(0, n % 60 == 0);  // a short press now and then launches
    if (level == 1) {
      // Follow the quib, striking it at changing places along the banana.
      int offset = int(n / 150 % 7) * 4 - 12;
      // The offset runs from -12 to 12 in steps of 4 and changes every 150 retraces: at 450 it is
      // 3 * 4 - 12 = 0. Striking at different places varies the rebound, so the quib does not
      // circle on one path for ever. Mouse units are half pixels, hence the 2.
      HeadlessMouseTo(2 * (Trunc(QuibX) - 16 + offset), 80);
      fewestLeft = std::min(fewestLeft, BerriesLeft);
    } else {
      HeadlessMouseTo(QuibX > 190 ? 120 : 557, 80);  // keep away from it
    }
    if (FramePassed(lastPhase)) {
      if (fault.empty()) fault = ScreenFaults(erased);
      // The first fault is kept, and the closing bracket shows that its retrace has been added
      // already.
      if (!fault.empty() && fault.back() != ')') fault += " (retrace " + std::to_string(n) + ")";
      if (++playFrames == 400) Shot("play-level1");
    }
    // Must follow the check above: the next frame needs the places from before it moved, including
    // those of objects that it removes.
    erased = FallingBoxes();
    if (level == 1 && BerriesLeft <= 9 && !halfShot) {
      halfShot = true;
      Shot("play-half");
    }
    if (LifeLost && !oopsShot) {
      oopsShot = true;
      // A hook may register another; this one waits 40 retraces for the text to appear.
      HeadlessAt(n + 40, [] { Shot("play-oops"); });
    }
  });
  HeadlessAt(100, [] { Shot("play-intro"); });
  PlayTurn(1, Lives, level, Score, Quit);

  EXPECT_EQ(fault, "");
  EXPECT_FALSE(Quit);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(Lives, 2);
  EXPECT_EQ(fewestLeft, 0);
  // Each of the 18 berries is worth at least 5 points, and all points come in fives.
  EXPECT_GE(Score, 18 * 5);
  EXPECT_EQ(Score % 5, 0);
  // The lost life stored the level as it was left.
  EXPECT_EQ(std::memcmp(PlayerGrids[1], LevelGrid, sizeof LevelGrid), 0);
  EXPECT_EQ(LevelGrid[5][3].Kind, 40);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(GadgetSlots[1][k], 0);
  EXPECT_NE(std::find(Effects.begin(), Effects.end(), 12), Effects.end());
  EXPECT_EQ(Effects.back(), 8);
  // The last screen (faded out) holds "OOPS!": drawing it again changes nothing.
  const std::vector<uint8_t> before(VgaMemory(), VgaMemory() + ScreenWidth * ScreenHeight);
  DrawText(125, 140, "OOPS!", 116);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), VgaMemory()));
  EXPECT_EQ(ScreenAt(60, 100), 7);
}

TEST_F(PlayTurnTest, EscapeQuitsWithLivesAndSavedGridUnchanged) {
  Grid first{};
  SetCell(first, 3, 3, 5, StatusExplode);
  WriteLevelFile({&first});
  LoadLevel(1, 1);
  Grid saved;
  // Copied before the turn, since quitting must leave the player's stored grid as it was.
  std::memcpy(saved, PlayerGrids[1], sizeof saved);
  uint8_t level = 1;
  HeadlessAt(500, [] { HeadlessKeyDown(ScanEscape); });
  HeadlessAt(502, [] { HeadlessKeyUp(ScanEscape); });
  PlayTurn(1, Lives, level, Score, Quit);
  EXPECT_TRUE(Quit);
  EXPECT_EQ(Lives, 3);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(std::memcmp(saved, PlayerGrids[1], sizeof saved), 0);
}

// One berry that may explode is enough to keep the level going until Escape; with none, the turn
// would end or move to another level by itself.
static void OneBerryOnLevelOne() {
  Grid first{};
  SetCell(first, 3, 3, 5, StatusExplode);
  WriteLevelFile({&first});
  LoadLevel(1, 1);
}

TEST_F(PlayTurnTest, ButtonHeldThroughTheIntroductionDoesNotLaunch) {
  OneBerryOnLevelOne();
  uint8_t level = 1;
  bool restingWhileHeld = true;
  HeadlessButton(0, true);
  HeadlessEveryFrame([&] {
    uint64_t n = HeadlessRetraces();
    // The introduction is over by now, yet the button held since before the turn must not launch.
    // Only letting go at 400 and pressing again at 410 does.
    if (n > 320 && n < 400 && !QuibOnBanana) restingWhileHeld = false;
    if (n == 400) HeadlessButton(0, false);
    if (n == 410) HeadlessButton(0, true);
    if (n == 420) HeadlessKeyDown(ScanEscape);
  });
  PlayTurn(1, Lives, level, Score, Quit);
  EXPECT_TRUE(restingWhileHeld);
  EXPECT_FALSE(QuibOnBanana);
}

// A touchpad tap: press and release arrive together, between two frames.
TEST_F(PlayTurnTest, AClickInsideOneFrameLaunches) {
  OneBerryOnLevelOne();
  uint8_t level = 1;
  bool restingBefore = false;
  HeadlessAt(400, [&] {
    // Noted first, to prove that the click and nothing earlier launched the quib. Both button
    // changes happen inside one hook, so code that only looked at the button's present state would
    // miss them.
    restingBefore = QuibOnBanana;
    HeadlessButton(0, true);
    HeadlessButton(0, false);
  });
  HeadlessAt(402, [] { HeadlessKeyDown(ScanEscape); });
  PlayTurn(1, Lives, level, Score, Quit);
  EXPECT_TRUE(restingBefore);
  EXPECT_FALSE(QuibOnBanana);
}

TEST_F(PlayTurnTest, RightButtonWaitsEverySecondFrame) {
  Grid first{};
  SetCell(first, 0, 0, 5, StatusExplode);
  WriteLevelFile({&first});
  LoadLevel(1, 1);
  uint8_t level = 1;
  // The quib's collision test counts the frames of its flight.
  int16_t at310 = 0, at350 = 0, at390 = 0;
  HeadlessAt(300, [] { HeadlessButton(0, true); });
  HeadlessAt(302, [] { HeadlessButton(0, false); });
  HeadlessAt(310, [&] { at310 = FramesSinceBananaHit; });
  HeadlessAt(350, [&] {
    at350 = FramesSinceBananaHit;
    HeadlessButton(1, true);
  });
  HeadlessAt(390, [&] {
    at390 = FramesSinceBananaHit;
    HeadlessKeyDown(ScanEscape);
  });
  // From 310 to 350 each retrace brings one frame; with the right button held, 40 retraces bring
  // 80. The count starts again at a banana hit, but none can come so soon: at 2 pixels a frame
  // some 130 frames cover 260 pixels, less than the 340 up to the top and back.
  PlayTurn(1, Lives, level, Score, Quit);
  EXPECT_TRUE(Quit);
  EXPECT_FALSE(QuibOnBanana);
  EXPECT_EQ(at350 - at310, 40);
  EXPECT_EQ(at390 - at350, 80);
}

TEST_F(PlayTurnTest, ALevelOneWithoutCountableBerriesEndsTheTurn) {
  Grid first{};
  SetCell(first, 3, 3, 5, StatusPerm);
  WriteLevelFile({&first});
  LoadLevel(1, 1);
  uint8_t level = 1;
  // Permanent berries do not count, so level 1 has nothing to clear and the turn must quit by
  // itself. No Escape is planned, and this limit bounds the run should it go on.
  HeadlessSetRetraceLimit(10000);
  PlayTurn(1, Lives, level, Score, Quit);
  EXPECT_TRUE(Quit);
  EXPECT_EQ(Lives, 3);
}

TEST_F(PlayTurnTest, AnEmptiedSavedGridOfLevelOneIsLoadedAfresh) {
  Grid first{};
  SetCell(first, 3, 3, 5, StatusExplode);
  WriteLevelFile({&first});
  // A stored grid without berries counts as a finished round: level 1 is read from the file again
  // and the player's speed goes from 1 to 2.
  std::memset(PlayerGrids[1], 0, sizeof PlayerGrids[1]);
  uint8_t level = 1;
  HeadlessAt(400, [] { HeadlessKeyDown(ScanEscape); });
  PlayTurn(1, Lives, level, Score, Quit);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(PlayerSpeed[1], 2);
  EXPECT_EQ(LevelGrid[3][3].Kind, 5);
}

TEST_F(PlayTurnTest, SlotsKeptFromALostLifeAreShownAndArmedAgain) {
  Grid first{};
  SetCell(first, 3, 3, 5, StatusExplode);
  WriteLevelFile({&first});
  LoadLevel(1, 1);
  // Written straight into the slots, past CatchGadget, so that PlayTurn has to work out the count,
  // the icons and the taken kinds from them.
  GadgetSlots[1][1] = 2;
  GadgetSlots[1][2] = 6;
  uint8_t level = 1;
  bool iconsShown = false;
  HeadlessAt(400, [&] {
    iconsShown = ScreenShows(3, 160, GadgetIcons[2]) && ScreenShows(18, 160, GadgetIcons[6]);
    HeadlessKeyDown(ScanEscape);
  });
  PlayTurn(1, Lives, level, Score, Quit);
  EXPECT_TRUE(iconsShown);
  EXPECT_EQ(GadgetCount, 2);
  EXPECT_EQ(SelectedSlot, 0);
  // Two icons of 15 pixels each. No slot is selected, so the laser in slot 1 does not change the
  // banana, and GadgetTaken goes by kind, not by slot: 2 and 6 are set.
  EXPECT_EQ(IconColumn, 30);
  EXPECT_TRUE(GadgetTaken[1][2] && GadgetTaken[1][6]);
  EXPECT_FALSE(GadgetTaken[1][1] || GadgetTaken[1][3]);
  EXPECT_FALSE(BananaLaserLook);
}

TEST_F(PlayTurnTest, ALevelWithoutCountableBerriesSendsThePlayerBackToLevelOneFaster) {
  Grid berry{}, permOnly{};
  SetCell(berry, 3, 3, 5, StatusExplode);
  SetCell(permOnly, 3, 3, 5, StatusPerm);
  WriteLevelFile({&berry, &berry, &permOnly});
  LoadLevel(1, 3);
  uint8_t level = 3;
  HeadlessAt(400, [] { HeadlessKeyDown(ScanEscape); });
  PlayTurn(1, Lives, level, Score, Quit);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(PlayerSpeed[1], 2);
  EXPECT_EQ(GameSpeed, 2);
  // The squared speed is 2 * speed + 2, so speed 2 gives 6. The berry's status below tells level
  // 1's grid from level 3's, which has a permanent berry in the same cell.
  EXPECT_EQ(QuibSpeedSq, 6);
  EXPECT_EQ(LevelGrid[3][3].Status, StatusExplode);
}

TEST_F(PlayTurnTest, TiredBananaCompletesTheLevel) {
  Grid first{};
  SetCell(first, 3, 3, 5, StatusExplode);
  SetCell(first, 4, 3, 5, StatusExplode, 0, 0);
  WriteLevelFile({&first, &first});
  LoadLevel(1, 1);
  uint8_t level = 1;
  CheatMode = true;
  bool fieldCleared = false;
  HeadlessAt(400, [] { HeadlessKeyDown(ScanF1 + 5); });  // a fizz kept in the inventory
  HeadlessAt(402, [] {
    HeadlessKeyUp(ScanF1 + 5);
    // Nobody plays in this test: the quib stays on the banana and the count of fruitless hits is
    // set by hand to the 40 that end a level.
    BananaHitsSinceBerry = 40;
  });
  HeadlessAt(420, [&] {
    fieldCleared = ScreenAt(66, 1) == 0 && ScreenAt(60, 100) == 7;  // berries gone, border redrawn
    Shot("play-tired");
  });
  // Late enough for level 2 to have begun, which is what clears the hit count and the inventory.
  HeadlessAt(1400, [] { HeadlessKeyDown(ScanEscape); });
  PlayTurn(1, Lives, level, Score, Quit);
  EXPECT_TRUE(fieldCleared);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(Lives, 3);
  EXPECT_EQ(BananaHitsSinceBerry, 0);
  EXPECT_EQ(GadgetSlots[1][1], 0);  // nothing carried into the next level
  EXPECT_FALSE(FizzReady[1]);
  EXPECT_NE(std::find(Effects.begin(), Effects.end(), 12), Effects.end());
}

TEST_F(PlayTurnTest, HighlightColourDrifts) {
  Grid first{};
  SetCell(first, 3, 3, 5, StatusExplode);
  WriteLevelFile({&first});
  LoadLevel(1, 1);
  uint8_t level = 1;
  uint8_t lastPhase = FramePhase;
  struct Colour {
    uint8_t r, g, b;
  };
  std::vector<Colour> seen;
  HeadlessEveryFrame([&] {
    if (!FramePassed(lastPhase)) return;
    Colour c;
    // Colour 14 is the one that underlines the selected gadget. It is read once per frame, not per
    // retrace, so that each entry of seen is one step.
    VgaReadDac(14, c.r, c.g, c.b);
    seen.push_back(c);
    // The first 63 frames fade the colour up from black to white, one step each. Eight drifts of
    // 21 frames follow, as a component needs 63 / 3 = 21 steps to cross its range.
    if (seen.size() == 63 + 21 * 8) HeadlessKeyDown(ScanEscape);
  });
  PlayTurn(1, Lives, level, Score, Quit);
  ASSERT_GE(seen.size(), 63u + 21 * 8);
  for (int k = 1; k <= 63; ++k) {
    EXPECT_EQ(seen[k - 1].r, k);
    EXPECT_EQ(seen[k - 1].g, k);
    EXPECT_EQ(seen[k - 1].b, k);
  }
  // Then the moving components go in steps of 3 and arrive together.
  bool anyMoved = false;
  for (size_t i = 63; i < 63 + 21 * 8; ++i) {
    const Colour& c = seen[i - 1];
    for (uint8_t v : {c.r, c.g, c.b}) EXPECT_EQ(v % 3, 0) << i;
    // Every 21 frames a drift ends, at i = 63, 84, 105 and so on, with each component at 0 or 63.
    if ((i - 63) % 21 == 0) {
      for (uint8_t v : {c.r, c.g, c.b}) EXPECT_TRUE(v == 0 || v == 63) << i;
    }
    // A single drift may leave the colour where it is, so movement is asked for only over all of
    // them.
    anyMoved = anyMoved || c.r != seen[i].r || c.g != seen[i].g || c.b != seen[i].b;
  }
  EXPECT_TRUE(anyMoved);
}

TEST_F(PlayTurnTest, OnTheNextLevelAHeldButtonLaunchesInTheFirstFrame) {
  Grid first{};
  SetCell(first, 3, 3, 5, StatusExplode);
  WriteLevelFile({&first, &first});
  LoadLevel(1, 1);
  uint8_t level = 1;
  uint8_t lastPhase = FramePhase;
  int levelTwoFrames = 0;
  bool launchedAtOnce = false;
  HeadlessAt(400, [] {
    HeadlessButton(0, true);
    // The press also launches the quib on level 1, which does not matter: the button stays down
    // across the change of level, and there, unlike at the start of a turn, no release is needed
    // first.
    BananaHitsSinceBerry = 40;  // the tired banana ends level 1
  });
  HeadlessEveryFrame([&] {
    // FramePassed comes first so that it runs on level 1 too and keeps lastPhase up to date; level
    // is the variable that PlayTurn itself moves on.
    if (!FramePassed(lastPhase) || level != 2) return;
    if (++levelTwoFrames == 1) launchedAtOnce = !QuibOnBanana;
    if (levelTwoFrames == 5) HeadlessKeyDown(ScanEscape);
  });
  PlayTurn(1, Lives, level, Score, Quit);
  EXPECT_EQ(level, 2);
  EXPECT_TRUE(launchedAtOnce);
}
