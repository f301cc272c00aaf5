#include "pc/mousedrv.h"

#include <climits>

#include "host/headless/headless.h"
#include "pc/machine.h"
#include "pc/vga.h"
#include "tests/support/test_support.h"

using MouseDriverTest = HeadlessTest;

static void Read(int& x, int& y, int& buttons) {
  int16_t rx, ry;
  uint16_t rb;
  MouseDriverRead(rx, ry, rb);
  x = rx, y = ry, buttons = rb;
}

TEST_F(MouseDriverTest, ResetCentresAndMotionIsClamped) {
  ASSERT_TRUE(MouseDriverReset());
  int x, y, buttons;
  Read(x, y, buttons);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 100);
  HeadlessMouseMove(10000, -10000);
  Read(x, y, buttons);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
  MouseDriverXRange(120, 557);
  Read(x, y, buttons);
  EXPECT_EQ(x, 557);
  HeadlessMouseMove(-10000, 0);
  Read(x, y, buttons);
  EXPECT_EQ(x, 120);
}

// Motion past anything the registers hold moves as far as they go, and a
// button the driver does not have changes nothing.
TEST_F(MouseDriverTest, HugeMotionAndUnknownButtonsStayInBounds) {
  ASSERT_TRUE(MouseDriverReset());
  int x, y, buttons;
  for (const int huge : {INT_MAX, INT_MIN}) {
    MachineHostEvent(HostEvent{HostEventKind::MouseMove, huge, -huge / 2});
    MachineHostEvent(HostEvent{HostEventKind::MouseMove, huge, -huge / 2});
    Read(x, y, buttons);
    EXPECT_EQ(x, huge > 0 ? 639 : 0);
    EXPECT_EQ(y, huge > 0 ? 0 : 199);
  }
  MachineHostEvent(HostEvent{HostEventKind::MouseTo, INT_MIN, INT_MAX});
  Read(x, y, buttons);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 199);
  for (const int button : {2, 255, -1, INT_MAX}) MachineHostEvent(HostEvent{HostEventKind::Button, button, 1});
  Read(x, y, buttons);
  EXPECT_EQ(buttons, 0);
  EXPECT_TRUE(MouseDriverReset());
}

TEST_F(MouseDriverTest, ButtonsAreBits) {
  MouseDriverReset();
  HeadlessButton(0, true);
  HeadlessButton(1, true);
  int x, y, buttons;
  Read(x, y, buttons);
  EXPECT_EQ(buttons, 3);
  HeadlessButton(0, false);
  Read(x, y, buttons);
  EXPECT_EQ(buttons, 2);
}

// Scripts of button events and reads: L/l left down/up, R/r right down/up,
// a digit a read that must report those buttons, f a frame (retrace), z a
// driver reset. A press is remembered until the next read in the frame it
// came in or the one after; a click found released is down for the rest of
// that frame; a held button reads as it is.
TEST_F(MouseDriverTest, APressBetweenReadsIsSeen) {
  const char* const scripts[] = {
      "Ll11f0",     // a click between two reads, read twice in its frame
      "Llf11f0",    // a click at the end of a frame, read in the next one
      "Llff0",      // not read by the frame after: forgotten
      "L1l0",       // a held button is released at once
      "L1f1f1l0",   // and stays down while held
      "Ll1Llf1f0",  // a second click after the first was read
      "LlRr3f0",    // both buttons
      "L1lRr2f0",   // a right click beside a left release
      "Llz0",       // a reset forgets presses
  };
  for (const char* script : scripts) {
    MouseDriverReset();
    for (const char* step = script; *step != 0; ++step) {
      switch (*step) {
        case 'L':
        case 'l': HeadlessButton(0, *step == 'L'); break;
        case 'R':
        case 'r': HeadlessButton(1, *step == 'R'); break;
        case 'f': VgaWaitRetrace(); break;
        case 'z': MachineDeliver(), MouseDriverReset(); break;
        default: {
          int x, y, buttons;
          Read(x, y, buttons);
          EXPECT_EQ(buttons, *step - '0') << script << " at step " << step - script;
        }
      }
    }
    HeadlessButton(0, false);
    HeadlessButton(1, false);
    VgaWaitRetrace();
  }
}

TEST_F(MouseDriverTest, MissingDriver) {
  HeadlessSetMouseDriverPresent(false);
  EXPECT_FALSE(MouseDriverReset());
}
