/*
 * Tests the keyboard interrupt handler through simulated key presses. Each test installs the
 * handler, queues makes and breaks, lets them arrive with Deliver, then looks at the flags in
 * KeyState, the BIOS key buffer or interrupt vector 9.
 */
#include "input/keyboard.h"

#include "host/headless/headless.h"
#include "pc/bioskeys.h"
#include "pc/vga.h"
#include "tests/support/test_support.h"

class KeyboardTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The flags are global and would otherwise carry over from the test before.
    ClearKeyState();
  }
  void TearDown() override {
    RestoreKeyboardVector();
    // Cleared only after the restore, because it holds the handler to be put back.
    SavedKeyboardVector = nullptr;
    HeadlessTest::TearDown();
  }
  // Waiting for a retrace gives the queued key events time to reach the handler.
  static void Deliver() { VgaWaitRetrace(); }
};

TEST_F(KeyboardTest, HeldKeysKeepTheirFlagsUntilReleased) {
  InstallKeyboardHandler();
  HeadlessKeyDown(ScanLeft);
  HeadlessKeyDown(ScanRight);
  Deliver();
  EXPECT_TRUE(KeyState.Left);
  EXPECT_TRUE(KeyState.Right);
  HeadlessKeyUp(ScanRight);
  Deliver();
  EXPECT_TRUE(KeyState.Left);
  EXPECT_FALSE(KeyState.Right);
}

TEST_F(KeyboardTest, EveryWatchedKeyHasItsFlag) {
  InstallKeyboardHandler();
  const struct {
    uint8_t Code;
    volatile uint8_t* Flag;
  } keys[] = {
      {ScanUp, &KeyState.Up},
      {ScanDown, &KeyState.Down},
      {ScanEscape, &KeyState.Escape},
      {ScanF1, &KeyState.F[1]},
      {0x3F, &KeyState.F[5]},
      {ScanF10, &KeyState.F[10]},
      {ScanCtrl, &KeyState.Ctrl},
      {ScanAlt, &KeyState.Alt},
      {ScanLeftShift, &KeyState.Shift},
      {ScanRightShift, &KeyState.Shift},
      {ScanQ, &KeyState.Q},
      {ScanR, &KeyState.R},
      {ScanY, &KeyState.Y},
      {ScanZ, &KeyState.Z},
      {ScanS, &KeyState.S},
      {ScanDelete, &KeyState.Delete},
      {ScanSpace, &KeyState.Space},
  };
  // Both shift keys share one flag, so each key is released before the next is pressed.
  for (const auto& key : keys) {
    HeadlessKeyDown(key.Code);
    Deliver();
    EXPECT_TRUE(*key.Flag) << int(key.Code);
    HeadlessKeyUp(key.Code);
    Deliver();
    EXPECT_FALSE(*key.Flag) << int(key.Code);
  }
}

TEST_F(KeyboardTest, KeysStillReachTheBiosBuffer) {
  InstallKeyboardHandler();
  HeadlessKeyDown(0x1E, 'a');  // unwatched: no flag, still typed
  HeadlessKeyDown(0x3F);       // F5: flag and extended key
  Deliver();
  EXPECT_TRUE(KeyState.F[5]);
  EXPECT_EQ(BiosReadKey(), 'a');
  // An extended key takes two reads: first 0, then its scan code.
  EXPECT_EQ(BiosReadKey(), 0);
  EXPECT_EQ(BiosReadKey(), 0x3F);
  // Reads the whole structure as bytes, which relies on Left being its first member. A sum of 1
  // means that F5 alone is set.
  const uint8_t* flags = const_cast<const uint8_t*>(&KeyState.Left);
  int set = 0;
  for (size_t i = 0; i < sizeof KeyState; ++i) set += flags[i];
  EXPECT_EQ(set, 1);
}

// F11 (57h) and F12 (58h, the window's second screenshot key) are no keys
// of play: they set no flag.
TEST_F(KeyboardTest, F11AndF12SetNoFlag) {
  InstallKeyboardHandler();
  HeadlessKeyDown(0x57);
  HeadlessKeyDown(0x58);
  Deliver();
  const uint8_t* flags = const_cast<const uint8_t*>(&KeyState.Left);
  for (size_t i = 0; i < sizeof KeyState; ++i) EXPECT_EQ(flags[i], 0) << i;
}

TEST_F(KeyboardTest, KeyHeldBeforeInstallIsFalseUntilItsNextMake) {
  HeadlessKeyDown(ScanUp);
  Deliver();
  InstallKeyboardHandler();
  // The make went to the BIOS handler, so the new handler has not seen it.
  EXPECT_FALSE(KeyState.Up);
  HeadlessKeyDown(ScanUp);  // auto-repeat
  Deliver();
  EXPECT_TRUE(KeyState.Up);
}

TEST_F(KeyboardTest, ReleaseWithoutMakeAndExtendedPrefix) {
  InstallKeyboardHandler();
  HeadlessKeyUp(ScanDown);
  // E0h is 80h + 60h, so it reads as the release of a key nobody watches, and the next code counts
  // as the plain arrow.
  HeadlessKeyDown(0xE0);  // prefix of the grey arrows: the break of 60h
  HeadlessKeyDown(ScanUp);
  Deliver();
  EXPECT_FALSE(KeyState.Down);
  EXPECT_TRUE(KeyState.Up);
}

TEST_F(KeyboardTest, RestorePutsTheBiosHandlerBack) {
  const InterruptHandler bios = DosGetVector(9);
  RestoreKeyboardVector();  // not installed: nothing happens
  EXPECT_EQ(DosGetVector(9), bios);
  InstallKeyboardHandler();
  EXPECT_EQ(DosGetVector(9), KeyboardHandler);
  EXPECT_EQ(SavedKeyboardVector, bios);
  RestoreKeyboardVector();
  EXPECT_EQ(DosGetVector(9), bios);
}
