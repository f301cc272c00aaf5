#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/data/passwords.h"
#include "game/front/front.h"
#include "game/front/scroller.h"
#include "game/sound/sound.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "host/headless/headless.h"
#include "input/timer.h"
#include "pc/bioskeys.h"
#include "pc/demo.h"
#include "pc/vga.h"
#include "tests/front/front_fixture.h"

using TitleTest = FrontTest;

TEST(ScrollerText, TenLinesOfSixtyFromTheLargeFontWithTheEndMarkerLast) {
  const std::string set = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789,./?:;'!\"()-";
  for (int rules = 1; rules <= NewestRulesVersion; ++rules) {
    RulesVersion = rules;
    for (int line = 1; line <= 10; ++line) {
      const std::string text = ScrollerLine(line);
      ASSERT_EQ(text.size(), 60u) << "line " << line;
      const size_t last = line == 10 ? 59 : 60;
      for (size_t i = 0; i < last; ++i)
        EXPECT_NE(set.find(text[i]), std::string::npos) << "line " << line << " character " << i + 1;
    }
  }
  RulesVersion = NewestRulesVersion;
  EXPECT_EQ(ScrollerText[1][0], ' ');
  EXPECT_STREQ(ScrollerText[3], "P - PLAY ... H - HISCORES ... G - GAMEPLAN ... O - OPTIONS  ");
  EXPECT_NE(std::string(ScrollerText[2]).find("SHOOTING BRAMBOBERRY"), std::string::npos);
  EXPECT_EQ(ScrollerText[10][59], ScrollerEndMarker);
}

// A new player learns the keys before the band reaches the full list of
// line 3: the glyphs that have entered in the first five seconds (a pass
// a retrace, 70 a second, a glyph column a pass) name them already.
TEST(ScrollerText, TheFirstFiveSecondsNameTheMenuKeys) {
  std::string shown;
  for (int p = 1, passes = 0; (passes += BigFont[BigGlyphIndex(ScrollerCharacter(p))][0]) <= 5 * 70; ++p)
    shown += ScrollerCharacter(p);
  for (const char* key : {"P - PLAY", "O - OPTIONS", "G - HELP"})
    EXPECT_NE(shown.find(key), std::string::npos) << key << " not in \"" << shown << "\"";
}

// Rules 3 name the keys of our own screens right after the menu's line;
// the older rules keep the band their demos saw.
TEST(ScrollerText, FromRules3TheBandNamesTheControlsAndTheLevelSets) {
  for (int rules = 1; rules <= NewestRulesVersion; ++rules) {
    RulesVersion = rules;
    std::string band;
    for (int p = 0; p < 600; ++p) band += ScrollerCharacter(p);
    const size_t menu = band.find("G - GAMEPLAN ... O - OPTIONS");
    const size_t controls = band.find("C - CONTROLS"), sets = band.find("L - LEVEL SETS");
    if (rules < 3) {
      EXPECT_EQ(controls, std::string::npos) << rules;
      EXPECT_EQ(sets, std::string::npos) << rules;
      EXPECT_STREQ(ScrollerLine(4), ScrollerText[4]);
    } else {
      EXPECT_LT(controls - menu, 40u) << band;
      EXPECT_LT(sets, 240u);
      EXPECT_NE(band.find("PROGRAMMING, ARTWORK AND PICTURES BY"), std::string::npos) << band;
    }
  }
  RulesVersion = NewestRulesVersion;
}

TEST(ScrollerWave, RisesStaysFlatAndFalls) {
  for (int c = 0; c < ScrollerColumns; ++c) EXPECT_EQ(ScrollerWave[c], std::min({c / 2, 10, (109 - c) / 2})) << c;
}

// The dots of band column c (1..109) as drawn, one bit per dot row.
static uint8_t BandColumnMask(int c) {
  uint8_t mask = 0;
  for (int r = 0; r <= 7; ++r) {
    const uint8_t colour = VgaMemory()[(173 + ScrollerWave[c] + 2 * r) * 320 + 50 + 2 * c];
    if (colour != 0) {
      EXPECT_EQ(colour, 162 + 2 * std::abs(3 - r)) << "column " << c << " row " << r;
      mask |= uint8_t(1 << r);
    }
  }
  return mask;
}

// The band begins with character 2 of line 1; after character 58 of line
// 10 it begins there again.
TEST_F(TitleTest, ScrollerRunsFromCharacterTwoToThe58thOfLineTen) {
  auto columns = [](int p) { return int(BigFont[BigGlyphIndex(ScrollerCharacter(p))][0]); };
  const uint8_t* first = BigFont[BigGlyphIndex(ScrollerText[1][1])];
  const uint8_t* last = BigFont[BigGlyphIndex(ScrollerText[10][57])];
  int passes = 0;
  for (int p = 1; p <= 597; ++p) passes += columns(p);
  passes += first[0];
  ResetScroller();
  for (int i = 0; i < passes; ++i) {
    NextScrollerColumn();
    DrawScrollerBand();
    AdvanceScrollerHead();
  }
  DrawScrollerBand();  // the last column written now stands at the right end
  for (int q = 1; q <= first[0]; ++q) EXPECT_EQ(BandColumnMask(109 - first[0] + q), first[q]) << q;
  for (int q = 1; q <= last[0]; ++q) EXPECT_EQ(BandColumnMask(109 - first[0] - last[0] + q), last[q]) << q;
}

TEST_F(TitleTest, LowerAndUpperCasePStartAGameAndCheatModeIsCleared) {
  for (const char* key : {"p", "P"}) {
    CheatMode = true;
    TypeLater(key, 20);
    TitleScreen();
    EXPECT_FALSE(CheatMode);
    EXPECT_EQ(TimerState.Installed, 0);
    EXPECT_FALSE(MusicPlaying);
  }
}

// Held when the screen comes up, the left button ends it after one pass:
// one retrace of the pass, the closing animation, the fade.
TEST_F(TitleTest, HeldLeftButtonStartsAfterOnePass) {
  HeadlessButton(0, true);
  WaitRetrace();  // so that the first key test does not sleep a frame
  const uint64_t before = HeadlessRetraces();
  TitleScreen();
  EXPECT_EQ(HeadlessRetraces() - before, 1u + 8 * 3 + 64);
  EXPECT_FALSE(BiosKeyWaiting());
}

// Press and release inside one frame: both reads of the pass see it.
TEST_F(TitleTest, AClickInsideOneFrameStartsAGame) {
  HeadlessAt(HeadlessRetraces() + 20, [] {
    HeadlessButton(0, true);
    HeadlessButton(0, false);
  });
  TypeLater("P", 400);  // only if the click was lost
  const uint64_t before = HeadlessRetraces();
  TitleScreen();
  EXPECT_LT(HeadlessRetraces() - before, 400u);
}

TEST_F(TitleTest, HallOfFameOpensAndTheTitleGoesOn) {
  bool tableShown = false;
  HeadlessAt(HeadlessRetraces() + 40, [&] { tableShown = ShowsSmallText(93, 64, "pib"); });
  TypeLater("h", 20);
  TypeLater("X", 60);  // ends the hall of fame's wait, not the title
  TypeLater("P", 120);
  TitleScreen();
  EXPECT_TRUE(tableShown);
}

TEST_F(TitleTest, EscapeQuitsAfterTheClosingAnimation) {
  TypeLater("\x1b", 20);
  EXPECT_EXIT(TitleScreen(), ::testing::ExitedWithCode(0), "");
}

TEST_F(TitleTest, SoundFailureIsReportedAtOpenAndClose) {
  TypeLater("P", 20);
  TitleScreen();
  const auto& text = HeadlessTextOutput();
  ASSERT_EQ(text.size(), 2u);
  const std::string noConfig =
      "No usable SOUND.CFG, so the game is silent: put one in the data directory "
      "(the README tells how).";
  EXPECT_EQ(text[0], noConfig);
  EXPECT_EQ(text[1], noConfig);
}
