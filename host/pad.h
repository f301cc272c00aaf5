// Game controllers for every host: the game knows the mouse and the
// keyboard only, so a pad's buttons and triggers become mouse buttons or
// keys and its stick mouse motion. Buttons are numbered and named as SDL's
// game controllers have them; the web host maps the Gamepad API's
// standard layout onto them.
#pragma once
#include <cstddef>
#include <string>

#include "pc/machine.h"

enum PadButton {
  PadButtonA,
  PadButtonB,
  PadButtonX,
  PadButtonY,
  PadButtonBack,
  PadButtonGuide,
  PadButtonStart,
  PadButtonLeftStick,
  PadButtonRightStick,
  PadButtonLeftShoulder,
  PadButtonRightShoulder,
  PadButtonDpadUp,
  PadButtonDpadDown,
  PadButtonDpadLeft,
  PadButtonDpadRight,
  PadButtonMisc1,
  PadButtonPaddle1,
  PadButtonPaddle2,
  PadButtonPaddle3,
  PadButtonPaddle4,
  PadButtonTouchpad,
  PadButtonCount
};

// What a button or a trigger does while it is held.
struct PadAction {
  enum Kind { None, MouseButton, Key, Move, POrEscape };
  Kind What = None;
  int Value = 0;  // the mouse button (0 left, 1 right), a PC scan code, or a direction (-1, 1)
};

struct PadSettings {
  PadAction Buttons[PadButtonCount];
  PadAction Triggers[2];  // left, right
  double Speed = 8;       // banana pixels a frame at full tilt of the stick
  int DeadZone = 8000;    // of the stick's 32767
};

// A trigger counts as held past half way and as let go below a quarter (of 32767).
constexpr int PadTriggerDown = 16384, PadTriggerUp = 8192;

// The mapping without a settings file.
PadSettings DefaultPadSettings();
// The defaults with the "name = value" lines of 'text' applied; a line it
// cannot use is skipped and described in 'problems', one line each.
PadSettings ReadPadSettings(const std::string& text, std::string& problems);
// Where the settings are kept: $XDG_CONFIG_HOME/bramboberry/gamepad.txt,
// or ~/.config/bramboberry/gamepad.txt.
std::string PadSettingsPath();
// The settings file at 'path' read over the defaults, only when it is a
// regular file of at most MaxPadSettingsBytes (the open never waits; else
// the defaults). What there is to say about it, its lines with bytes other
// than printable ASCII escaped, goes into 'said' ("" when nothing, or when
// there is no file).
constexpr size_t MaxPadSettingsBytes = 64 * 1024;
PadSettings LoadPadSettings(const std::string& path, std::string& said);
// The same, saying it on standard error (the hosts).
PadSettings LoadPadSettings(const std::string& path);

// The PC's event for an action pressed or let go; false for none.
bool PadActionEvent(const PadAction& action, bool down, HostEvent& event);
// -1..1: the stick's x (-32767..32767) beyond the dead zone, or a held
// move button, whichever is further.
double PadTilt(int stickX, const bool held[PadButtonCount], const PadSettings& settings);
// Driver units of motion for 'tilt' held for 'seconds' (at most 0.1 of
// them count): full tilt moves the banana Speed pixels a frame. 'rest'
// keeps the fraction of a unit between calls.
int PadMotionUnits(double tilt, double seconds, const PadSettings& settings, double& rest);
