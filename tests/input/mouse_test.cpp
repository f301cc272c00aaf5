/*
 * Tests the mouse functions against a simulated driver: the exit when there is none, the limits on
 * the position, the buttons and the pointer's visibility. MouseInit comes first, and MouseRead
 * must be called before the position or button globals are checked.
 */
#include "input/mouse.h"

#include "host/headless/headless.h"
#include "pc/vga.h"
#include "tests/support/test_support.h"

using MouseTest = HeadlessTest;

TEST_F(MouseTest, MissingDriverEndsWithTheMessageInTextMode) {
  HeadlessSetMouseDriverPresent(false);
  const std::string captured = WorkDir + "/stdout.txt";
  // The block runs in a child process, so redirecting stdout there leaves the test's own output
  // alone. The message goes through a file because EXPECT_EXIT matches only stderr.
  EXPECT_EXIT(
      {
        if (std::freopen(captured.c_str(), "w", stdout) == nullptr) std::abort();
        MouseInit();
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(ReadFileText(captured),
            " No Mouse Support. You need to run MOUSE.COM before playing Shooting Bramboberry\n");
  EXPECT_EQ(BiosGetVideoMode(), TextMode);
}

TEST_F(MouseTest, RangesLimitEveryReading) {
  MouseInit();
  MouseXRange(120, 557);
  MouseYRange(0, 180);
  const struct {
    int Dx, Dy, X, Y;
  } moves[] = {
      {-1000, 0, 120, 100},
      {5000, 5000, 557, 180},
      {-100, -300, 457, 0},
      {0, 7, 457, 7},
  };
  // Moves add up from the limited position, not the raw one: after 557, a move of -100 gives 457.
  for (const auto& move : moves) {
    HeadlessMouseMove(move.Dx, move.Dy);
    MouseRead();
    EXPECT_EQ(MouseX, move.X);
    EXPECT_EQ(MouseY, move.Y);
  }
}

TEST_F(MouseTest, MoveToIsReadBackWithinTheLimits) {
  MouseInit();
  MouseXRange(110, 639);
  MouseYRange(0, 180);
  MouseMoveTo(150, 50);
  MouseRead();
  EXPECT_EQ(MouseX, 150);
  EXPECT_EQ(MouseY, 50);
  // 65535 must count as a large unsigned value; taken as -1 it would be held at 0 instead of 180.
  MouseMoveTo(0, 65535);  // outside: held at the limits
  MouseRead();
  EXPECT_EQ(MouseX, 110);
  EXPECT_EQ(MouseY, 180);
}

TEST_F(MouseTest, BothButtonsTogether) {
  MouseInit();
  HeadlessButton(0, true);
  HeadlessButton(1, true);
  MouseRead();
  EXPECT_TRUE(MouseButtons.Left);
  EXPECT_TRUE(MouseButtons.Right);
  HeadlessButton(0, false);
  MouseRead();
  EXPECT_FALSE(MouseButtons.Left);
  EXPECT_TRUE(MouseButtons.Right);
}

// The pointer is drawn over the shown picture while the counter is 0,
// never into the frame buffer.
TEST_F(MouseTest, PointerIsShownOnlyWhenTheCounterIsZero) {
  MouseInit();
  BiosSetVideoMode(Mode13h);
  MouseMoveTo(200, 50);  // pixel (100, 50)
  const auto pointerPixel = [this] {
    HeadlessSaveScreen(WorkDir + "/s.png");
    return ReadFileBytes(WorkDir + "/s.png");
  };
  const std::vector<uint8_t> hidden = pointerPixel();
  MouseShow();
  const std::vector<uint8_t> shown = pointerPixel();
  EXPECT_NE(hidden, shown);
  EXPECT_EQ(VgaMemory()[51 * 320 + 101], 0);
  // The counter goes from 0 to -2, so one show only brings it to -1 and the pointer stays hidden
  // until the second.
  MouseHide();
  MouseHide();
  MouseShow();
  EXPECT_EQ(pointerPixel(), hidden);
  MouseShow();
  EXPECT_EQ(pointerPixel(), shown);
}
