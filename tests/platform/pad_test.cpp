// The pad's settings file over the defaults, and what its buttons and stick send.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/pad.h"

// Keys are PC scan codes: Up 48h, Down 50h, Left 4Bh, Right 4Dh, Escape 01h, Return 1Ch.
static bool Is(const PadAction& action, PadAction::Kind what, int value = 0) {
  return action.What == what && action.Value == value;
}

TEST(PadSettings, DefaultsPlayTheGame) {
  const PadSettings s = DefaultPadSettings();
  EXPECT_TRUE(Is(s.Buttons[PadButtonA], PadAction::MouseButton, 0));
  EXPECT_TRUE(Is(s.Buttons[PadButtonB], PadAction::MouseButton, 1));
  EXPECT_TRUE(Is(s.Buttons[PadButtonLeftShoulder], PadAction::Key, 0x48));
  EXPECT_TRUE(Is(s.Buttons[PadButtonRightShoulder], PadAction::Key, 0x50));
  EXPECT_TRUE(Is(s.Buttons[PadButtonDpadUp], PadAction::Key, 0x4B));
  EXPECT_TRUE(Is(s.Buttons[PadButtonDpadDown], PadAction::Key, 0x4D));
  EXPECT_TRUE(Is(s.Buttons[PadButtonDpadLeft], PadAction::Move, -1));
  EXPECT_TRUE(Is(s.Buttons[PadButtonDpadRight], PadAction::Move, 1));
  EXPECT_TRUE(Is(s.Buttons[PadButtonStart], PadAction::POrEscape));
  EXPECT_TRUE(Is(s.Buttons[PadButtonBack], PadAction::Key, 0x01));
  EXPECT_TRUE(Is(s.Triggers[0], PadAction::Key, 0x4B));
  EXPECT_TRUE(Is(s.Triggers[1], PadAction::Key, 0x4D));
  EXPECT_EQ(s.Speed, 8);
}

TEST(PadSettings, LinesChangeWhatTheyNameAndBadOnesAreReported) {
  std::string problems;
  const PadSettings s = ReadPadSettings(
      "# my pad\n"
      "  a = click-right   # swapped\n"
      "B=click-left\r\n"
      "x = return\n"
      "guide = p-or-escape\n"
      "dpleft = none\n"
      "righttrigger = Escape\n"
      "speed = 4.5\n"
      "deadzone = 12000\n"
      "\n"
      "start = fly\n"
      "wheel = a\n"
      "speed = 99\n"
      "deadzone = -1\n"
      "just words\n",
      problems);
  EXPECT_TRUE(Is(s.Buttons[PadButtonA], PadAction::MouseButton, 1));
  EXPECT_TRUE(Is(s.Buttons[PadButtonB], PadAction::MouseButton, 0));
  EXPECT_TRUE(Is(s.Buttons[PadButtonX], PadAction::Key, 0x1C));
  EXPECT_TRUE(Is(s.Buttons[PadButtonGuide], PadAction::POrEscape));
  EXPECT_TRUE(Is(s.Buttons[PadButtonDpadLeft], PadAction::None));
  EXPECT_TRUE(Is(s.Triggers[1], PadAction::Key, 0x01));
  EXPECT_EQ(s.Speed, 4.5);
  EXPECT_EQ(s.DeadZone, 12000);
  // Lines it cannot use leave the defaults and are named, by number.
  EXPECT_TRUE(Is(s.Buttons[PadButtonStart], PadAction::POrEscape));
  EXPECT_EQ(problems,
            "line 11 is not used: start = fly\n"
            "line 12 is not used: wheel = a\n"
            "line 13 is not used: speed = 99\n"
            "line 14 is not used: deadzone = -1\n"
            "line 15 is not used: just words\n");
}

TEST(PadSettings, KeptInTheUsersConfigFolder) {
  setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
  EXPECT_EQ(PadSettingsPath(), "/tmp/config/bramboberry/gamepad.txt");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(PadSettingsPath(), "/home/player/.config/bramboberry/gamepad.txt");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(PadSettingsPath(), "/home/player/.config/bramboberry/gamepad.txt");
}

TEST(Pad, ActionsBecomeThePcsEvents) {
  const PadSettings s = DefaultPadSettings();
  HostEvent e{};
  ASSERT_TRUE(PadActionEvent(s.Buttons[PadButtonA], true, e));
  EXPECT_TRUE(e.Kind == HostEventKind::Button && e.A == 0 && e.B == 1);
  ASSERT_TRUE(PadActionEvent(s.Buttons[PadButtonX], true, e));  // O, typing 'o'
  EXPECT_TRUE(e.Kind == HostEventKind::Key && e.A == 0x18 && e.B == 'o');
  ASSERT_TRUE(PadActionEvent(s.Buttons[PadButtonX], false, e));
  EXPECT_TRUE(e.Kind == HostEventKind::Key && e.A == 0x98 && e.B == 0);
  ASSERT_TRUE(PadActionEvent(s.Buttons[PadButtonStart], true, e));  // Escape's key, typing P
  EXPECT_TRUE(e.Kind == HostEventKind::Key && e.A == 0x01 && e.B == 'p');
  EXPECT_FALSE(PadActionEvent(s.Buttons[PadButtonDpadLeft], true, e));  // a move: read as tilt
  EXPECT_FALSE(PadActionEvent(s.Buttons[PadButtonGuide], true, e));
}

TEST(Pad, TiltAndMotion) {
  const PadSettings s = DefaultPadSettings();
  bool held[PadButtonCount] = {};
  EXPECT_EQ(PadTilt(8000, held, s), 0);  // inside the dead zone
  EXPECT_EQ(PadTilt(-32767, held, s), -1);
  EXPECT_NEAR(PadTilt(20383, held, s), 0.5, 1e-4);
  held[PadButtonDpadRight] = true;
  EXPECT_EQ(PadTilt(-32767, held, s), 1);  // a held move button wins
  // Full tilt: 8 banana pixels a frame, 16 driver units, 70.086 frames a second.
  double rest = 0;
  EXPECT_EQ(PadMotionUnits(1, 0.05, s, rest), 56);
  EXPECT_EQ(PadMotionUnits(-1, 10, s, rest), -112);  // a long gap counts as 0.1 s
  rest = 0.5;
  EXPECT_EQ(PadMotionUnits(0, 1, s, rest), 0);
  EXPECT_EQ(rest, 0);
}
