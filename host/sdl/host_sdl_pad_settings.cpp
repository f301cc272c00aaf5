// The pad's settings file: one "name = value" a line, '#' starts a comment.
// Names are SDL's button names (a, b, x, y, back, start, leftshoulder,
// dpup, ...), lefttrigger and righttrigger, speed and deadzone; a button's
// value is click-left, click-right, move-left, move-right, p-or-escape,
// none or an SDL key name (Up, Escape, Return, O, ...).
#include <cstdlib>
#include <sstream>

#include "host/sdl/host_sdl_pad.h"
#include "shell/datadir.h"

// Turns the text of the settings file into a PadSettings, starting from built-in bindings so that
// a missing or partial file still gives a usable pad. ReadPadSettings cuts the text into names and
// values, ApplyLine picks the field from the name, and ParseAction or ParseNumber checks the value
// before anything is stored. A line that fails changes no setting and is reported in the problems
// text, and reading goes on with the next one.
static PadAction Action(PadAction::Kind what, int value = 0) {
  PadAction action;
  action.What = what;
  action.Value = value;
  return action;
}

static PadAction KeyAction(SDL_Scancode code) { return Action(PadAction::Key, code); }

PadSettings DefaultPadSettings() {
  PadSettings settings;
  PadAction* b = settings.Buttons;
  b[SDL_CONTROLLER_BUTTON_A] = Action(PadAction::MouseButton, 0);
  b[SDL_CONTROLLER_BUTTON_B] = Action(PadAction::MouseButton, 1);
  b[SDL_CONTROLLER_BUTTON_X] = KeyAction(SDL_SCANCODE_O);
  b[SDL_CONTROLLER_BUTTON_Y] = KeyAction(SDL_SCANCODE_G);
  b[SDL_CONTROLLER_BUTTON_LEFTSTICK] = KeyAction(SDL_SCANCODE_H);
  b[SDL_CONTROLLER_BUTTON_RIGHTSTICK] = KeyAction(SDL_SCANCODE_S);
  b[SDL_CONTROLLER_BUTTON_LEFTSHOULDER] = KeyAction(SDL_SCANCODE_UP);
  b[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER] = KeyAction(SDL_SCANCODE_DOWN);
  b[SDL_CONTROLLER_BUTTON_DPAD_UP] = KeyAction(SDL_SCANCODE_LEFT);
  b[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = KeyAction(SDL_SCANCODE_RIGHT);
  b[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = Action(PadAction::Move, -1);
  b[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = Action(PadAction::Move, 1);
  b[SDL_CONTROLLER_BUTTON_START] = Action(PadAction::POrEscape);
  b[SDL_CONTROLLER_BUTTON_BACK] = KeyAction(SDL_SCANCODE_ESCAPE);
  // Index 0 is the left trigger and 1 the right, the order ApplyLine relies on.
  settings.Triggers[0] = KeyAction(SDL_SCANCODE_LEFT);
  settings.Triggers[1] = KeyAction(SDL_SCANCODE_RIGHT);
  return settings;
}

// The fixed names are tried first and match case exactly; anything else goes to SDL as a key name.
// On false 'action' keeps its old value, so a bad line leaves the earlier binding in force.
static bool ParseAction(const std::string& value, PadAction& action) {
  static const struct {
    const char* Name;
    PadAction::Kind What;
    int Value;
  } Named[] = {
      {"none", PadAction::None, 0},
      {"click-left", PadAction::MouseButton, 0},
      {"click-right", PadAction::MouseButton, 1},
      {"move-left", PadAction::Move, -1},
      {"move-right", PadAction::Move, 1},
      {"p-or-escape", PadAction::POrEscape, 0},
  };
  for (const auto& named : Named) {
    if (value == named.Name) {
      action = Action(named.What, named.Value);
      return true;
    }
  }
  const SDL_Scancode code = SDL_GetScancodeFromName(value.c_str());
  if (code == SDL_SCANCODE_UNKNOWN) return false;
  action = KeyAction(code);
  return true;
}

static bool ParseNumber(const std::string& value, double low, double high, double& number) {
  char* end = nullptr;
  const double parsed = std::strtod(value.c_str(), &end);
  // strtod accepts an empty string as 0 without complaint, hence the separate test. *end catches
  // trailing text such as "12px", and the negated range test also turns away NaN, which fails both
  // comparisons.
  if (value.empty() || *end != 0 || !(parsed >= low && parsed <= high)) return false;
  number = parsed;
  return true;
}

// '\r' counts as blank so that files with CRLF line ends read the same.
static std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// One line into the settings; false when it names nothing we know.
static bool ApplyLine(const std::string& name, const std::string& value, PadSettings& settings) {
  double number;
  if (name == "speed") {
    if (!ParseNumber(value, 0, 64, number)) return false;
    settings.Speed = number;
    return true;
  }
  if (name == "deadzone") {
    if (!ParseNumber(value, 0, 32000, number)) return false;
    // The fraction is dropped: 7999.9 becomes 7999.
    settings.DeadZone = int(number);
    return true;
  }
  const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
  if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
    // The comparison serves as the index: false is 0, true is 1.
    return ParseAction(value, settings.Triggers[axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
  }
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  // The invalid button is -1, so it must be ruled out before it indexes Buttons. Stick axis names
  // end up here too and fail.
  return button != SDL_CONTROLLER_BUTTON_INVALID && ParseAction(value, settings.Buttons[button]);
}

// A later line for the same name overrides an earlier one. Messages are appended; 'problems' is
// not cleared first.
PadSettings ReadPadSettings(const std::string& text, std::string& problems) {
  PadSettings settings = DefaultPadSettings();
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const std::string content = Trimmed(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    const size_t equals = content.find('=');
    // The first '=' splits the line, so "a = =" binds button a to the "=" key.
    if (equals == std::string::npos ||
        !ApplyLine(Trimmed(content.substr(0, equals)), Trimmed(content.substr(equals + 1)), settings)) {
      problems += "line " + std::to_string(number) + " is not used: " + content + "\n";
    }
  }
  return settings;
}

std::string PadSettingsPath() { return UserConfigFile("gamepad.txt"); }
