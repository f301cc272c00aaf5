// The interrupts and clocks of the headless PC: when events and timer
// ticks arrive, how virtual time moves, what is mixed and when it stops.
#include "pc/machine.h"
#include "host/headless/headless.h"
#include "pc/audio.h"
#include "pc/bioskeys.h"
#include "pc/dos.h"
#include "pc/pit.h"
#include "pc/vga.h"
#include "tests/support/test_support.h"

using MachineTest = HeadlessTest;

static std::vector<uint64_t> TickTimes;
static void RecordTick() {
  TickTimes.push_back(HeadlessMicroseconds());
  PicEndOfInterrupt();
}

TEST_F(MachineTest, TimerTicksArriveOnTimeInsideWaits) {
  TickTimes.clear();
  DosSetVector(8, RecordTick);
  PitProgramChannel0(19886);                      // 60.0011 Hz
  for (int i = 0; i < 70; ++i) VgaWaitRetrace();  // 0.9988 s
  ASSERT_EQ(TickTimes.size(), 59u);
  for (size_t i = 0; i < TickTimes.size(); ++i) {
    EXPECT_EQ(TickTimes[i], (i + 1) * 19886 * 1000000 / PitClock) << i;
  }
}

TEST_F(MachineTest, KeyWaitWakesForEveryTickAndFrame) {
  TickTimes.clear();
  DosSetVector(8, RecordTick);
  PitProgramChannel0(19886);
  HeadlessAt(70, [] { HeadlessType("k"); });
  EXPECT_EQ(BiosReadKey(), 'k');
  EXPECT_EQ(HeadlessRetraces(), 70u);
  EXPECT_EQ(TickTimes.size(), 59u);
  EXPECT_EQ(HeadlessMicroseconds(), 70 * 1000000000ull / 70086);
}

TEST_F(MachineTest, EveryFrameActionsRunOncePerRetrace) {
  int runs = 0;
  HeadlessEveryFrame([&runs] { ++runs; });
  for (int i = 0; i < 5; ++i) {
    VgaWaitRetrace();
    BiosKeyWaiting();
  }
  EXPECT_EQ(runs, 5);
}

static std::vector<int16_t> Ramp;
static void MixRamp(int16_t* stereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    stereo[2 * i] = int16_t(Ramp.size());
    stereo[2 * i + 1] = -1;
    Ramp.push_back(0);
  }
}

TEST_F(MachineTest, AudioIsMixedAsVirtualTimePasses) {
  Ramp.clear();
  ASSERT_TRUE(AudioOpen(44100, MixRamp));
  EXPECT_EQ(HeadlessAudioRate(), 44100);
  // 701 frames are 10.0020 s: 441,088.09 frames of audio. Rounding each
  // frame's share of 629.23 would lose or gain over a hundred.
  for (int i = 0; i < 701; ++i) VgaWaitRetrace();
  const std::vector<int16_t>& audio = HeadlessAudio();
  ASSERT_EQ(audio.size(), 2u * 441088);
  EXPECT_EQ(audio[2 * 1234], int16_t(1234));
  EXPECT_EQ(audio[2 * 1234 + 1], -1);
  AudioClose();
  VgaWaitRetrace();
  EXPECT_EQ(audio.size(), 2u * 441088);
}

TEST_F(MachineTest, TimeOfDayFollowsTheVirtualClock) {
  uint8_t h, m, s, c;
  DosGetTime(h, m, s, c);
  EXPECT_EQ(h * 3600 + m * 60 + s, 10 * 3600);
  EXPECT_EQ(c, 0);
  for (int i = 0; i < 70086 * 3 / 2; ++i) VgaWaitRetrace();  // 1500 s
  DosGetTime(h, m, s, c);
  EXPECT_EQ(h, 10);
  EXPECT_EQ(m, 25);
  EXPECT_EQ(s, 0);
}

TEST_F(MachineTest, CloseButtonEndsTheProgramByDefault) {
  BiosSetVideoMode(Mode13h);
  HeadlessCloseWindow();
  EXPECT_EXIT(VgaWaitRetrace(), ::testing::ExitedWithCode(0), "");
}

static bool Closed;
TEST_F(MachineTest, CloseButtonRaisesInterrupt23h) {
  Closed = false;
  DosSetVector(0x23, [] { Closed = true; });
  HeadlessAt(3, [] { HeadlessCloseWindow(); });
  for (int i = 0; i < 3; ++i) VgaWaitRetrace();
  EXPECT_TRUE(Closed);
}

TEST_F(MachineTest, RunawayKeyWaitIsStopped) {
  HeadlessSetRetraceLimit(500);
  EXPECT_DEATH(BiosReadKey(), "nothing scheduled \\(limit 500\\)");
}

TEST_F(MachineTest, ResetRestoresPowerOnState) {
  BiosSetVideoMode(Mode13h);
  VgaWriteDac(1, 2, 3, 4);
  DosSetVector(9, nullptr);
  PitProgramChannel0(1000);
  HeadlessType("x");
  VgaWaitRetrace();
  HeadlessReset();
  uint8_t r, g, b;
  VgaReadDac(1, r, g, b);
  EXPECT_EQ(r + g + b, 0);
  EXPECT_EQ(BiosGetVideoMode(), TextMode);
  EXPECT_EQ(PitReload(), 65536u);
  EXPECT_EQ(HeadlessRetraces(), 0u);
  EXPECT_EQ(HeadlessMicroseconds(), 0u);
  EXPECT_FALSE(BiosKeyWaiting());
  HeadlessType("y");
  EXPECT_EQ(BiosReadKey(), 'y');  // the BIOS handler is back in vector 9
}

// A handler that waits (the close button's way out may fade the screen)
// still sees the frames go by.
TEST_F(MachineTest, WaitingInsideAHandlerStillAdvances) {
  PitProgramChannel0(19886);
  DosSetVector(0x23, [] {
    for (int i = 0; i < 10; ++i) VgaWaitRetrace();
  });
  HeadlessCloseWindow();
  HeadlessType("x");  // waits behind the handler
  VgaWaitRetrace();
  EXPECT_EQ(HeadlessRetraces(), 11u);
  EXPECT_EQ(BiosReadKey(), 'x');
}

TEST_F(MachineTest, KeyWaitInsideAHandlerSleepsToFrames) {
  PitProgramChannel0(19886);
  DosSetVector(0x23, [] {
    for (int i = 0; i < 5; ++i) BiosKeyWaiting();
  });
  HeadlessCloseWindow();
  VgaWaitRetrace();
  EXPECT_GE(HeadlessRetraces(), 4u);
}

// A tap sees every host event and the delivery points and retraces; what it
// keeps reaches no service until it hands it on.
static std::vector<HostEvent> Tapped;
static int TapPoints, TapRetraces;
static bool TapKeeps(const HostEvent& event) {
  Tapped.push_back(event);
  return true;
}
static void TapPoint() { ++TapPoints; }
static void TapRetrace() { ++TapRetraces; }
static uint64_t TapTime() { return 0; }
static int TapEnd(int code) { return code; }
static void TapKeyWait() {}
static bool TapReplaying() { return false; }
static const MachineTap KeepingTap = {TapKeeps, TapPoint, TapRetrace, TapTime, TapEnd, TapKeyWait, TapReplaying};

TEST_F(MachineTest, ATapSeesEveryEventAndHandsOnWhatItChooses) {
  Tapped.clear();
  TapPoints = TapRetraces = 0;
  MachineSetTap(&KeepingTap);
  HeadlessAt(1, [] { HeadlessType("k"); });
  for (int i = 0; i < 3; ++i) VgaWaitRetrace();
  EXPECT_FALSE(BiosKeyWaiting());
  MachineSetTap(nullptr);
  ASSERT_EQ(Tapped.size(), 2u);  // press and release
  EXPECT_EQ(Tapped[0].Kind, HostEventKind::Key);
  EXPECT_EQ(Tapped[0].B, 'k');
  EXPECT_EQ(TapRetraces, 3);
  EXPECT_GE(TapPoints, 3);
  MachineApplyHostEvent(Tapped[0]);
  EXPECT_EQ(BiosReadKey(), 'k');
}
