// The play controls: bound keys act through the PC's mouse and arrows in
// play only, and leaving play lets go of what they hold.
#include "platform/bioskeys.h"
#include "platform/controls.h"
#include "platform/headless.h"
#include "platform/mousedrv.h"
#include "platform/vga.h"
#include "tests/support/test_support.h"

class ControlsTest : public HeadlessTest {
 protected:
  void TearDown() override {
    Controls = DefaultControls();
    HeadlessTest::TearDown();
  }
  static int16_t MouseXAfter(int retraces) {
    for (int i = 0; i < retraces; ++i) VgaWaitRetrace();
    int16_t x, y;
    uint16_t buttons;
    MouseDriverRead(x, y, buttons);
    return x;
  }
  static uint16_t Buttons() {
    int16_t x, y;
    uint16_t buttons;
    MouseDriverRead(x, y, buttons);
    return buttons;
  }
};

TEST_F(ControlsTest, SteeringKeysSpeedUpToTheBananasLimit) {
  MouseDriverXRange(0, 2000);
  ControlsInPlay(true);
  HeadlessKeyDown(0x20, 'd');
  int16_t x = MouseXAfter(1);
  std::vector<int> steps;
  for (int frame = 0; frame < 30; ++frame) {
    const int16_t next = MouseXAfter(1);
    steps.push_back(next - x);
    x = next;
  }
  EXPECT_GE(steps.front(), 3);
  EXPECT_LE(steps.front(), 6);
  EXPECT_GE(steps.back(), 15);  // 8 banana pixels a frame, 16 driver units
  EXPECT_LE(steps.back(), 17);
  HeadlessKeyUp(0x20);
  const int16_t stopped = MouseXAfter(2);
  EXPECT_EQ(MouseXAfter(10), stopped);
  EXPECT_FALSE(BiosKeyWaiting());  // the steering key typed nothing
}

TEST_F(ControlsTest, KeysActAsButtonsAndArrowsInPlayOnly) {
  Controls.Keys[BendUp] = 0x11;  // W
  ControlsInPlay(true);
  HeadlessKeyDown(0x39, ' ');
  HeadlessKeyDown(0x11, 'w');
  VgaWaitRetrace();
  EXPECT_EQ(Buttons(), 1);
  EXPECT_EQ(BiosReadKey(), 0);
  EXPECT_EQ(BiosReadKey(), 0x48);  // the up arrow
  ControlsInPlay(false);           // lets go of both
  VgaWaitRetrace();
  VgaWaitRetrace();
  EXPECT_EQ(Buttons(), 0);
  HeadlessType("w ");
  EXPECT_EQ(BiosReadKey(), 'w');
  EXPECT_EQ(BiosReadKey(), ' ');
}

TEST_F(ControlsTest, SpeedUpTogglesAndMotionFollowsSensitivity) {
  Controls.SpeedUpToggles = true;
  Controls.Sensitivity = 0.5;
  Controls.Invert = true;
  ControlsInPlay(true);
  HeadlessKeyDown(0x1F, 's');
  HeadlessKeyUp(0x1F);
  HeadlessMouseMove(41, 0);
  VgaWaitRetrace();
  VgaWaitRetrace();
  EXPECT_EQ(Buttons(), 2);
  EXPECT_EQ(MouseXAfter(0), 320 - 20);
  HeadlessButton(1, true);  // the right button itself toggles too
  HeadlessButton(1, false);
  HeadlessMouseMove(1, 0);  // the half unit left over from before
  VgaWaitRetrace();
  VgaWaitRetrace();
  EXPECT_EQ(Buttons(), 0);
  EXPECT_EQ(MouseXAfter(0), 320 - 21);
}
