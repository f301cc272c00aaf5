// The pad's settings file over the defaults.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/sdl/host_sdl_pad.h"

// Compares both the kind and the value. Callers that leave the value out, as for POrEscape and
// None, therefore also require it to be 0.
static bool Is(const PadAction& action, PadAction::Kind what, int value = 0) {
  return action.What == what && action.Value == value;
}

TEST(PadSettings, DefaultsPlayTheGame) {
  // No file is read here, so these are the values that ReadPadSettings must keep for whatever a
  // settings file does not change.
  const PadSettings s = DefaultPadSettings();
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_A], PadAction::MouseButton, 0));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_B], PadAction::MouseButton, 1));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_LEFTSHOULDER], PadAction::Key, SDL_SCANCODE_UP));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER], PadAction::Key, SDL_SCANCODE_DOWN));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_DPAD_UP], PadAction::Key, SDL_SCANCODE_LEFT));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_DPAD_DOWN], PadAction::Key, SDL_SCANCODE_RIGHT));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT], PadAction::Move, -1));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT], PadAction::Move, 1));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_START], PadAction::POrEscape));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_BACK], PadAction::Key, SDL_SCANCODE_ESCAPE));
  EXPECT_TRUE(Is(s.Triggers[0], PadAction::Key, SDL_SCANCODE_LEFT));
  EXPECT_TRUE(Is(s.Triggers[1], PadAction::Key, SDL_SCANCODE_RIGHT));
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
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_A], PadAction::MouseButton, 1));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_B], PadAction::MouseButton, 0));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_X], PadAction::Key, SDL_SCANCODE_RETURN));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_GUIDE], PadAction::POrEscape));
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT], PadAction::None));
  EXPECT_TRUE(Is(s.Triggers[1], PadAction::Key, SDL_SCANCODE_ESCAPE));
  // The later "speed = 99" and "deadzone = -1" are rejected without undoing the good values read
  // before them, so a bad line keeps what was set so far, not just the defaults.
  EXPECT_EQ(s.Speed, 4.5);
  EXPECT_EQ(s.DeadZone, 12000);
  // Lines it cannot use leave the defaults and are named, by number.
  EXPECT_TRUE(Is(s.Buttons[SDL_CONTROLLER_BUTTON_START], PadAction::POrEscape));
  EXPECT_EQ(problems,
            "line 11 is not used: start = fly\n"
            "line 12 is not used: wheel = a\n"
            "line 13 is not used: speed = 99\n"
            "line 14 is not used: deadzone = -1\n"
            "line 15 is not used: just words\n");
}

// Goes through an absolute XDG_CONFIG_HOME, a relative one and none at all. The last two must give
// the same path below HOME, so HOME is set to a known value before the first of them is checked.
TEST(PadSettings, KeptInTheUsersConfigFolder) {
  setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
  EXPECT_EQ(PadSettingsPath(), "/tmp/config/bramboberry/gamepad.txt");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(PadSettingsPath(), "/home/player/.config/bramboberry/gamepad.txt");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(PadSettingsPath(), "/home/player/.config/bramboberry/gamepad.txt");
}
