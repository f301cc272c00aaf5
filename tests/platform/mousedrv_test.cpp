#include "platform/mousedrv.h"

#include "platform/headless.h"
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

TEST_F(MouseDriverTest, MissingDriver) {
  HeadlessSetMouseDriverPresent(false);
  EXPECT_FALSE(MouseDriverReset());
}
