/*
 * Feeds key events to the headless host and reads them back through the BIOS key calls, with
 * retraces as the clock.
 */
#include "pc/bioskeys.h"

#include "host/headless/headless.h"
#include "pc/vga.h"
#include "tests/support/test_support.h"

using BiosKeysTest = HeadlessTest;

// An extended key takes two reads, 0 and then its scan code, while releases and Shift add nothing
// to the queue.
TEST_F(BiosKeysTest, CharactersAndExtendedKeysInOrder) {
  HeadlessType("a\r\x1b");
  HeadlessKeyDown(0x48);  // Up arrow: 0, then the scan code
  HeadlessKeyUp(0x48);
  HeadlessKeyDown(0x2A);  // Shift types nothing
  HeadlessKeyDown(0x1E, 'A');
  const std::vector<uint8_t> expected = {'a', 13, 27, 0, 0x48, 'A'};
  for (uint8_t want : expected) {
    ASSERT_TRUE(BiosKeyWaiting());
    EXPECT_EQ(BiosReadKey(), want);
  }
  EXPECT_FALSE(BiosKeyWaiting());
}

TEST_F(BiosKeysTest, FlushDiscardsEverythingTyped) {
  HeadlessType("xyz");
  HeadlessKeyDown(0x3B);
  ASSERT_TRUE(BiosKeyWaiting());
  BiosFlushKeys();
  EXPECT_FALSE(BiosKeyWaiting());
}

// Of the 20 letters typed, the first 15 stay and the last five are lost; a full buffer never
// overwrites older keys.
TEST_F(BiosKeysTest, BufferHoldsFifteenKeys) {
  HeadlessType("abcdefghijklmnopqrst");
  std::string read;
  while (BiosKeyWaiting()) read += char(BiosReadKey());
  EXPECT_EQ(read, "abcdefghijklmno");
}

TEST_F(BiosKeysTest, KeyWaitSleepsToTheScheduledKey) {
  HeadlessAt(100, [] { HeadlessType("q"); });
  HeadlessSetRetraceLimit(1000);
  EXPECT_EQ(BiosReadKey(), 'q');
  EXPECT_EQ(HeadlessRetraces(), 100u);
}

// A loop that tests for a key once a frame would lose frames if the test itself waited for a
// retrace.
TEST_F(BiosKeysTest, KeyTestBetweenRetracesDoesNotSleep) {
  for (int i = 0; i < 10; ++i) {
    VgaWaitRetrace();
    EXPECT_FALSE(BiosKeyWaiting());
  }
  EXPECT_EQ(HeadlessRetraces(), 10u);
}
