// Pause: the PC stands still while the picture shows the program's paused
// look, and only a key or a click goes on.
#include "pc/pause.h"
#include "host/headless/headless.h"
#include "pc/bioskeys.h"
#include "pc/dos.h"
#include "pc/mousedrv.h"
#include "pc/pit.h"
#include "pc/vga.h"
#include "tests/support/test_support.h"

using PauseTest = HeadlessTest;

static int Ticks;
static void CountTick() {
  ++Ticks;
  PicEndOfInterrupt();
}
static void PaintMark(uint8_t frame[64000]) { frame[0] = 77; }

TEST_F(PauseTest, ThePcStandsStillUntilAKeyAndMotionIsDropped) {
  MachineSetPausePicture(PaintMark);
  DosSetVector(8, CountTick);
  PitProgramChannel0(19886);  // 60 Hz
  int pausedFrames = 0;
  HeadlessOnPresent([&](const uint8_t* frame) {
    if (!MachinePaused()) return;
    EXPECT_EQ(frame[0], 77);
    EXPECT_EQ(VgaMemory()[0], 0);
    if (++pausedFrames == 140) {  // two seconds of the host's time
      HeadlessMouseMove(100, 0);
      HeadlessButton(1, false);
      HeadlessKeyDown(0x1E, 'a');
      HeadlessKeyUp(0x1E);
    }
  });
  HeadlessAt(10, [] { MachineRequestPause(); });
  for (int i = 0; i < 70; ++i) VgaWaitRetrace();
  EXPECT_EQ(pausedFrames, 140);
  EXPECT_FALSE(MachinePaused());
  EXPECT_EQ(HeadlessRetraces(), 70u);
  EXPECT_EQ(Ticks, 59);  // as in one second without the pause
  EXPECT_GT(HeadlessMicroseconds(), 2900000u);
  int16_t x, y;
  uint16_t buttons;
  MouseDriverRead(x, y, buttons);
  EXPECT_EQ(x, 320);
  EXPECT_FALSE(BiosKeyWaiting());  // the key that went on was taken by the pause
}

TEST_F(PauseTest, AClickEndsItAndAProgramWithoutAPictureNeverPauses) {
  MachineRequestPause();
  VgaWaitRetrace();
  EXPECT_FALSE(MachinePaused());
  EXPECT_EQ(HeadlessRetraces(), 1u);

  MachineSetPausePicture(PaintMark);
  bool clicked = false;
  HeadlessOnPresent([&](const uint8_t*) {
    if (MachinePaused() && !clicked) {
      clicked = true;
      HeadlessButton(0, true);
      HeadlessButton(0, false);
    }
  });
  MachineRequestPause();
  HeadlessAt(5, [] { HeadlessType("k"); });
  EXPECT_EQ(BiosReadKey(), 'k');  // a key wait pauses too
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(MachinePaused());
  int16_t x, y;
  uint16_t buttons;
  MouseDriverRead(x, y, buttons);
  EXPECT_EQ(buttons, 0);  // the click that resumed is not the program's
}
