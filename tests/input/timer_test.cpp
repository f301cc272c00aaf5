/*
 * Tests the timer interrupt code, which runs a handler at a chosen rate and still calls the
 * previous handler at about its old rate. Counting functions stand in for both handlers, and the
 * tests compare the counts, the PIT reload value and vector 8.
 */
#include "input/timer.h"

#include "host/headless/headless.h"
#include "pc/dos.h"
#include "pc/pit.h"
#include "pc/vga.h"
#include "tests/support/test_support.h"

static int PreviousCalls;
static int HandlerCalls;
static void CountPrevious() { ++PreviousCalls; }
static void CountHandler() { ++HandlerCalls; }

class TimerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    TimerState = TimerModuleState{};
    PreviousCalls = HandlerCalls = 0;
    // Must be in place before TimerInstall, which saves the current vector as the previous
    // handler.
    DosSetVector(8, CountPrevious);
  }
};

TEST_F(TimerTest, SixtyHertzCallsThePreviousHandlerAtItsOwnRate) {
  TimerInstall();
  TimerSetRate(60);
  TimerSetHandler(CountHandler);
  // The PIT clock of 1,193,182 Hz divided by 60, rounded down.
  EXPECT_EQ(TimerState.Divisor, 19886);
  EXPECT_EQ(PitReload(), 19886u);
  while (HeadlessMicroseconds() < 1000000) VgaWaitRetrace();
  EXPECT_EQ(HandlerCalls, 60);
  EXPECT_GE(PreviousCalls, 18);
  EXPECT_LE(PreviousCalls, 19);
  // 60 * 19,886 = 1,193,160 passes 65,536 eighteen times and leaves 13,512.
  EXPECT_EQ(TimerState.Accumulator, uint16_t(60 * 19886));
}

TEST_F(TimerTest, BusyHandlerIsSkippedButTheTickStillCounts) {
  TimerInstall();
  TimerSetRate(60);
  TimerSetHandler(CountHandler);
  TimerState.Busy = 1;
  for (int i = 0; i < 4; ++i) TimerTick();
  EXPECT_EQ(HandlerCalls, 0);
  EXPECT_EQ(PreviousCalls, 1);  // 4 x 19,886 carried once past 65,535
  TimerState.Busy = 0;
  TimerTick();
  EXPECT_EQ(HandlerCalls, 1);
}

TEST_F(TimerTest, InstallAndRemoveAreIdempotent) {
  TimerSetRate(60);  // before install: nothing
  EXPECT_EQ(PitReload(), 65536u);
  TimerRemove();  // not installed: nothing
  EXPECT_EQ(DosGetVector(8), CountPrevious);
  TimerInstall();
  TimerSetRate(60);
  // A second install must not save the vector again, or TimerTick would become its own previous
  // handler. The rate also stays as set.
  TimerInstall();
  EXPECT_EQ(TimerState.Installed, 1);
  EXPECT_EQ(PitReload(), 19886u);
  TimerRemove();
  EXPECT_EQ(TimerState.Installed, 0);
  EXPECT_EQ(PitReload(), 65536u);
  EXPECT_EQ(DosGetVector(8), CountPrevious);
}

TEST_F(TimerTest, HandlerSetBeforeInstallIsReplaced) {
  TimerSetHandler(CountHandler);
  TimerInstall();
  TimerTick();
  EXPECT_EQ(HandlerCalls, 0);
  // Installing also sets the divisor to its slowest value until a rate is chosen.
  EXPECT_EQ(TimerState.Divisor, 0xFFFF);
}

TEST_F(TimerTest, StopSoundTimerPutsThePitAndVectorBack) {
  StartSoundTimer();
  EXPECT_EQ(DosGetVector(8), TimerTick);
  EXPECT_EQ(PitReload(), 19886u);
  StopSoundTimer();
  EXPECT_EQ(PitReload(), 65536u);
  EXPECT_EQ(DosGetVector(8), CountPrevious);
}
