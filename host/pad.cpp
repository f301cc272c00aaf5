// The pad's mapping and its settings file: one "name = value" a line, '#'
// starts a comment. Names are SDL's button names (a, b, x, y, back, start,
// leftshoulder, dpup, ...), lefttrigger and righttrigger, speed and
// deadzone; a button's value is click-left, click-right, move-left,
// move-right, p-or-escape, none or a key's name as SDL writes it (Up,
// Escape, Return, O, F1, ...), in any case.
#include "host/pad.h"

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <vector>

#include "pc/dos.h"
#include "shell/datadir.h"
#include "shell/settings_lines.h"

namespace {

constexpr uint8_t EscapeScanCode = 0x01, UpScanCode = 0x48, LeftScanCode = 0x4B, RightScanCode = 0x4D,
                  DownScanCode = 0x50;

// The keys a pad may stand for: their names, PC scan codes and what they
// type (0: nothing).
struct NamedKey {
  std::string Name;
  uint8_t ScanCode, Character;
};

// Built on the first call and shared from then on. Settings refer to keys by name, PadAction keeps
// only the scan code, and PadActionEvent looks up the character here again.
const std::vector<NamedKey>& NamedKeys() {
  static const std::vector<NamedKey> keys = [] {
    std::vector<NamedKey> all = {
        {"Escape", EscapeScanCode, 27},
        {"Backspace", 0x0E, 8},
        {"Tab", 0x0F, 9},
        {"Return", 0x1C, 13},
        {"Space", 0x39, ' '},
        {"Home", 0x47, 0},
        {"Up", UpScanCode, 0},
        {"PageUp", 0x49, 0},
        {"Left", LeftScanCode, 0},
        {"Right", RightScanCode, 0},
        {"End", 0x4F, 0},
        {"Down", DownScanCode, 0},
        {"PageDown", 0x51, 0},
        {"Insert", 0x52, 0},
        {"Delete", 0x53, 0},
        {"F11", 0x57, 0},
        {"F12", 0x58, 0},
    };
    // The index plus 0x10 is the scan code, and the zeros skip the keys between the letter rows: Q
    // is 0x10, A at index 14 is 0x1E, Z at index 28 is 0x2C.
    static const char Letters[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
    for (unsigned i = 0; i + 1 < sizeof Letters; ++i) {
      if (Letters[i] != 0)
        all.push_back({std::string(1, Letters[i]), uint8_t(0x10 + i), uint8_t(Letters[i] - 'A' + 'a')});
    }
    // The 0 key follows 9 on the keyboard, so d = 10 gives the name and character '0' with scan
    // code 0x0B.
    for (int d = 1; d <= 10; ++d)
      all.push_back({std::string(1, char('0' + d % 10)), uint8_t(0x01 + d), uint8_t('0' + d % 10)});
    // F1 to F10 run from 0x3B to 0x44 without a gap; F11 and F12 lie apart and so stand in the
    // list above.
    for (int f = 1; f <= 10; ++f) all.push_back({"F" + std::to_string(f), uint8_t(0x3A + f), 0});
    return all;
  }();
  return keys;
}

// Indexed by PadButton, so the order must be the enum's. A button added there without a name here
// would leave a null pointer that ApplyLine passes to strcasecmp.
const char* const ButtonNames[PadButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "paddle1",
    "paddle2",
    "paddle3",
    "paddle4",
    "touchpad",
};

PadAction Action(PadAction::Kind what, int value = 0) {
  PadAction action;
  action.What = what;
  action.Value = value;
  return action;
}

// The name must match the table exactly, case included; an unknown one gives an action of kind
// None, and the button then does nothing.
PadAction KeyAction(const char* name) {
  for (const NamedKey& key : NamedKeys())
    if (key.Name == name) return Action(PadAction::Key, key.ScanCode);
  return PadAction{};
}

// Writes to 'action' only on success, so a value it does not know leaves the button with the
// action it had.
bool ParseAction(const std::string& value, PadAction& action) {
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
  for (const NamedKey& key : NamedKeys()) {
    if (strcasecmp(key.Name.c_str(), value.c_str()) == 0) {
      action = Action(PadAction::Key, key.ScanCode);
      return true;
    }
  }
  return false;
}

// One line into the settings; false when it names nothing we know.
bool ApplyLine(const std::string& name, const std::string& value, PadSettings& settings) {
  double number;
  if (name == "speed") {
    if (!ParseSettingNumber(value, 0, 64, number)) return false;
    settings.Speed = number;
    return true;
  }
  if (name == "deadzone") {
    // The upper bound keeps the divisor in PadTilt, 32767 less the dead zone, at 767 or more and
    // so never zero.
    if (!ParseSettingNumber(value, 0, 32000, number)) return false;
    settings.DeadZone = int(number);
    return true;
  }
  if (strcasecmp(name.c_str(), "lefttrigger") == 0) return ParseAction(value, settings.Triggers[0]);
  if (strcasecmp(name.c_str(), "righttrigger") == 0) return ParseAction(value, settings.Triggers[1]);
  for (int b = 0; b < PadButtonCount; ++b)
    if (strcasecmp(name.c_str(), ButtonNames[b]) == 0) return ParseAction(value, settings.Buttons[b]);
  return false;
}

}  // namespace

// Buttons not named here, such as the guide button and the paddles, keep the kind None until a
// settings line gives them an action.
PadSettings DefaultPadSettings() {
  PadSettings settings;
  PadAction* b = settings.Buttons;
  b[PadButtonA] = Action(PadAction::MouseButton, 0);
  b[PadButtonB] = Action(PadAction::MouseButton, 1);
  b[PadButtonX] = KeyAction("O");
  b[PadButtonY] = KeyAction("G");
  b[PadButtonLeftStick] = KeyAction("H");
  b[PadButtonRightStick] = KeyAction("S");
  b[PadButtonLeftShoulder] = KeyAction("Up");
  b[PadButtonRightShoulder] = KeyAction("Down");
  b[PadButtonDpadUp] = KeyAction("Left");
  b[PadButtonDpadDown] = KeyAction("Right");
  b[PadButtonDpadLeft] = Action(PadAction::Move, -1);
  b[PadButtonDpadRight] = Action(PadAction::Move, 1);
  b[PadButtonStart] = Action(PadAction::POrEscape);
  b[PadButtonBack] = KeyAction("Escape");
  settings.Triggers[0] = KeyAction("Left");
  settings.Triggers[1] = KeyAction("Right");
  return settings;
}

PadSettings ReadPadSettings(const std::string& text, std::string& problems) {
  PadSettings settings = DefaultPadSettings();
  // Problems are appended, so the caller passes an empty string to get those of this text alone. A
  // line for which ApplyLine returns false changes no setting.
  problems += ReadSettingLines(text, [&settings](const std::string& name, const std::string& value) {
    return ApplyLine(name, value, settings);
  });
  return settings;
}

std::string PadSettingsPath() { return UserConfigFile("gamepad.txt"); }

// Through C's files: the streams of C++ would double the editor's size in a browser.
PadSettings LoadPadSettings(const std::string& path, std::string& said) {
  std::string text;
  said.clear();
  if (DosReadRegularFile(path, MaxPadSettingsBytes, text)) {
    std::string problems;
    const PadSettings settings = ReadPadSettings(text, problems);
    if (!problems.empty()) said = path + ": " + problems;
    return settings;
  }
  // The failed read leaves its reason in errno. A missing file is the usual case and is passed
  // over in silence; whatever the reason, the defaults are returned.
  if (errno == EFBIG) said = path + ": larger than 64 KiB, so not read; the pads keep their usual buttons.\n";
  if (errno == EINVAL) said = path + ": not a file, so not read; the pads keep their usual buttons.\n";
  if (errno != ENOENT && errno != EFBIG && errno != EINVAL)
    said = path + ": " + std::strerror(errno) + "; the pads keep their usual buttons.\n";
  return DefaultPadSettings();
}

PadSettings LoadPadSettings(const std::string& path) {
  std::string said;
  const PadSettings settings = LoadPadSettings(path, said);
  // Printed through a fixed format, so a percent sign in the path or in a quoted line comes out as
  // it is.
  if (!said.empty()) std::fprintf(stderr, "%s", said.c_str());
  return settings;
}

// Start: play reads Escape as a held key and ends the game; the menus read
// the character typed, and P plays from the title.
bool PadActionEvent(const PadAction& action, bool down, HostEvent& event) {
  switch (action.What) {
    case PadAction::MouseButton: event = HostEvent{HostEventKind::Button, action.Value, down ? 1 : 0}; return true;
    case PadAction::Key: {
      // The character goes with the press only; the release has bit 7 set in the scan code and
      // character 0. The O key gives 0x18 with 'o', then 0x98 with 0.
      uint8_t character = 0;
      for (const NamedKey& key : NamedKeys())
        if (key.ScanCode == action.Value) character = key.Character;
      event = HostEvent{HostEventKind::Key, down ? action.Value : action.Value | 0x80, down ? character : 0};
      return true;
    }
    case PadAction::POrEscape:
      // One event serves both readers: the scan code is that of Escape, the character is 'p'.
      event = HostEvent{HostEventKind::Key, down ? EscapeScanCode : EscapeScanCode | 0x80, down ? 'p' : 0};
      return true;
    case PadAction::Move:  // read by PadTilt while held
    case PadAction::None: break;
  }
  return false;
}

double PadTilt(int stickX, const bool held[PadButtonCount], const PadSettings& settings) {
  double tilt = 0;
  if (std::abs(stickX) > settings.DeadZone) {
    // Measured from the edge of the dead zone, so the tilt grows from 0 without a jump. With a
    // dead zone of 8000, a stick at 20000 gives 12000 / 24767, about 0.48, and 32767 gives 1.
    tilt = (std::abs(stickX) - settings.DeadZone) / double(32767 - settings.DeadZone) * (stickX < 0 ? -1 : 1);
  }
  // A held move button replaces the stick's tilt. With several held the last in PadButton order
  // wins, so by default the d-pad's right beats its left.
  for (int b = 0; b < PadButtonCount; ++b)
    if (held[b] && settings.Buttons[b].What == PadAction::Move) tilt = settings.Buttons[b].Value;
  // A stick reading of -32768 would come out slightly beyond -1.
  return std::clamp(tilt, -1.0, 1.0);
}

int PadMotionUnits(double tilt, double seconds, const PadSettings& settings, double& rest) {
  constexpr double UnitsPerPixel = 2, FramesPerSecond = RetraceRateMilliHz / 1000.0;
  // Letting go drops the kept fraction, so it cannot leak into the next movement, perhaps the
  // other way.
  if (tilt == 0) {
    rest = 0;
    return 0;
  }
  // At full tilt and speed 8 this is 16 units a frame. Called 60 times a second with a 70.086 Hz
  // retrace it adds about 18.69: 18 units go out and 0.69 stays, then 19 go out and 0.38 stays.
  // The cap of 0.1 seconds keeps a long gap between calls from becoming one big leap.
  rest += tilt * settings.Speed * UnitsPerPixel * FramesPerSecond * std::min(0.1, seconds);
  // The conversion cuts towards zero, so the rest keeps the sign of the motion: -18.69 gives -18
  // and leaves -0.69.
  const int units = int(rest);
  rest -= units;
  return units;
}
