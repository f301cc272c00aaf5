/*
 * Opens the instructions with looks and keys taking turns: the looks at 5, 25 and 45 retraces come
 * before the keys at 20, 40 and 60, so each page is checked while it stands.
 */
#include <string>

#include "game/front/front.h"
#include "gfx/artwork.h"
#include "gfx/fonts.h"
#include "host/headless/headless.h"
#include "input/timer.h"
#include "pc/bioskeys.h"
#include "tests/front/front_fixture.h"

using InstructionsTest = FrontTest;

// Three keys turn the three pages; the last one is not left for the title.
TEST_F(InstructionsTest, ThreePagesEachTurnedByAKey) {
  bool page[4] = {};
  const uint64_t now = HeadlessRetraces();
  HeadlessAt(now + 5, [&] {
    const std::string first = "  YOUR MISSION - USE YOUR WEAPONRY TO";
    page[1] = ShowsSmallText(SmallTextCentreX(first), 52, first) && ShowsSmallText(124, 187, "PRESS ANY KEY");
  });
  HeadlessAt(now + 25,
             [&] { page[2] = ShowsSmallText(SmallTextCentreX("ESCAPE - GIVE UP"), 160, "ESCAPE - GIVE UP"); });
  HeadlessAt(now + 45, [&] {
    page[3] = ShowsSmallText(80, 123, "NUCLEAR BOMB") &&
              ShowsSmallText(SmallTextRightX(246, "MR. FIZZ"), 91, "MR. FIZZ") &&
              ScreenShowsImage(251, 121, GadgetIcons[8]) && ScreenShowsImage(60, 73, GadgetIcons[1]);
  });
  // Escape turns the page like any other key and does not leave the instructions early.
  TypeLater("\x1b", 20);
  TypeLater("X", 40);
  TypeLater("P", 60);
  InstructionsScreen();
  EXPECT_TRUE(page[1]);
  EXPECT_TRUE(page[2]);
  EXPECT_TRUE(page[3]);
  EXPECT_FALSE(BiosKeyWaiting());
  // The screen must have taken its timer out again by the time it returns.
  EXPECT_EQ(TimerState.Installed, 0);
}
