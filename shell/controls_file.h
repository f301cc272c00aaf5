// The controls' settings file, controls.txt beside the pad's gamepad.txt:
// one "name = value" a line (steer-left = A, sensitivity = 1.5, ...).
#pragma once
#include <string>

#include "pc/controls.h"

// The name of a key of the PC keyboard by its set-1 scan code ("A",
// "SPACE", "LEFT SHIFT", "UP"; "NONE" for 0), as the file and the controls
// screen show it; "" for a key without one.
std::string ControlKeyName(uint8_t scanCode);
// The defaults with the lines of 'text' applied; a line it cannot use is
// skipped and named in 'problems'.
ControlSettings ReadControls(const std::string& text, std::string& problems);
// The file's text for 'settings', every setting named.
std::string ControlsText(const ControlSettings& settings);
// The names of the actions and the settings, as the file has them.
const char* ControlActionName(ControlAction action);

// At start-up: Controls from the file, when there is one; lines it cannot
// use are named on standard error and skipped.
void LoadControls();
// Writes Controls to the file (its folder made when missing); false when
// it could not be written.
bool SaveControls();
