// The play controls: bound keys act through the PC's mouse and arrows in
// play only, and leaving play lets go of what they hold.
#include "pc/controls.h"
#include "host/headless/headless.h"
#include "pc/bioskeys.h"
#include "pc/mousedrv.h"
#include "pc/vga.h"
#include "shell/controls_file.h"
#include "tests/support/test_support.h"

class ControlsTest : public HeadlessTest {
 protected:
  // Controls is a global that the tests change, so the defaults are put back before the next test
  // runs.
  void TearDown() override {
    Controls = DefaultControls();
    HeadlessTest::TearDown();
  }
  // Held keys move the mouse as retraces pass, so the wait comes before the reading. With 0
  // retraces it only reads the present position.
  static int16_t MouseXAfter(int retraces) {
    for (int i = 0; i < retraces; ++i) VgaWaitRetrace();
    int16_t x, y;
    uint16_t buttons;
    MouseDriverRead(x, y, buttons);
    return x;
  }
  // Bit 0 is the left button and bit 1 the right, so 1 means left alone and 2 right alone.
  static uint16_t Buttons() {
    int16_t x, y;
    uint16_t buttons;
    MouseDriverRead(x, y, buttons);
    return buttons;
  }
};

TEST_F(ControlsTest, SteeringKeysSpeedUpToTheBananasLimit) {
  // At no more than about 17 units a frame, some 30 frames stay far from 2000, so the edge cannot
  // cut a step short.
  MouseDriverXRange(0, 2000);
  ControlsInPlay(true);
  HeadlessKeyDown(0x20, 'd');
  // The first frame only gives a starting point; steps are measured from there.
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
  // Two frames let the release take effect, after which ten more must not move the mouse.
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
  // The first key read is already the arrow, which shows that the space bar, acting as a button,
  // typed nothing.
  EXPECT_EQ(BiosReadKey(), 0);
  EXPECT_EQ(BiosReadKey(), 0x48);  // the up arrow
  ControlsInPlay(false);           // lets go of both
  VgaWaitRetrace();
  VgaWaitRetrace();
  EXPECT_EQ(Buttons(), 0);
  // Out of play, the same two keys type their own characters again.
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
  // 41 units at half sensitivity are 20.5, and Invert turns them to the left. The mouse moves 20
  // from 320 and the half is kept; the later single unit adds another half, which makes the 21st
  // step.
  HeadlessMouseMove(41, 0);
  VgaWaitRetrace();
  VgaWaitRetrace();
  // The key is already up, yet the right button stays down until the next press toggles it.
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

TEST(ControlsFileTest, LinesAreReadAndBadOnesNamedAndSkipped) {
  std::string problems;
  const ControlSettings settings = ReadControls(
      "# mine\nsteer-left = left shift\nsteer-right=K\nlaunch = NONE\nsensitivity = 2.5\ninvert = yes\n"
      "pause = Hyper\nsensitivity = 9\nbend-up\nwobble = 1\nspeed-up-toggles = yes\n",
      problems);
  EXPECT_EQ(settings.Keys[SteerLeft], 0x2A);
  EXPECT_EQ(settings.Keys[SteerRight], 0x25);
  EXPECT_EQ(settings.Keys[Launch], 0);
  EXPECT_EQ(settings.Keys[PauseGame], DefaultControls().Keys[PauseGame]);
  EXPECT_EQ(settings.Sensitivity, 2.5);
  EXPECT_TRUE(settings.Invert);
  EXPECT_TRUE(settings.SpeedUpToggles);
  EXPECT_EQ(problems,
            "line 7 is not used: pause = Hyper\nline 8 is not used: sensitivity = 9\n"
            "line 9 is not used: bend-up\nline 10 is not used: wobble = 1\n");
}

TEST(ControlsFileTest, EveryNamedKeyAndSettingSurvivesTheText) {
  // Code 0 is left out because it stands for no key. The loop also reaches keys that other actions
  // have by default, such as the space bar, so sharing a key must not be reported as a problem.
  for (int code = 1; code < 0x80; ++code) {
    const std::string name = ControlKeyName(uint8_t(code));
    if (name.empty()) continue;
    ControlSettings settings = DefaultControls();
    settings.Keys[GadgetRight] = uint8_t(code);
    // A quarter is exact in binary, so it can be compared for equality after the trip through
    // text.
    settings.Sensitivity = 0.25;
    settings.HitMarks = true;
    std::string problems;
    const ControlSettings read = ReadControls(ControlsText(settings), problems);
    EXPECT_EQ(problems, "") << name;
    EXPECT_EQ(read.Keys[GadgetRight], code) << name;
    EXPECT_EQ(read.Sensitivity, 0.25);
    EXPECT_TRUE(read.HitMarks);
  }
}
