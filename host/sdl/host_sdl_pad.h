// Game controllers in the SDL host: what each button does, the settings
// file that changes it, and the pad's share of the event loop.
#pragma once
#include <SDL.h>

#include <string>

// What a button or a trigger does while it is held.
struct PadAction {
  enum Kind { None, MouseButton, Key, Move, POrEscape };
  Kind What = None;
  int Value = 0;  // the mouse button (0 left, 1 right), an SDL scan code, or a direction (-1, 1)
};

struct PadSettings {
  PadAction Buttons[SDL_CONTROLLER_BUTTON_MAX];
  PadAction Triggers[2];  // left, right
  double Speed = 8;       // banana pixels a frame at full tilt of the stick
  int DeadZone = 8000;    // of the stick's 32767
};

// The mapping without a settings file.
PadSettings DefaultPadSettings();
// The defaults with the "name = value" lines of 'text' applied; a line it
// cannot use is skipped and described in 'problems', one line each.
PadSettings ReadPadSettings(const std::string& text, std::string& problems);
// Where the settings are kept: $XDG_CONFIG_HOME/bramboberry/gamepad.txt,
// or ~/.config/bramboberry/gamepad.txt.
std::string PadSettingsPath();

// Opens the controller subsystem with the settings file (unless the
// command line said --no-gamepad); pads come and go as events.
void PadStart();
void PadStop();
// Hot-plug, buttons and triggers.
void PadEvent(const SDL_Event& event);
// The stick and the move buttons, as mouse motion for the time since the
// last call; the releases held back for short presses.
void PadMotion();
