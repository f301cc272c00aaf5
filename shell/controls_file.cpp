/*
 * Turns the play controls into "name = value" text and back, and keeps that text in the user's
 * config folder. Reading starts from the defaults and passes each line to ApplyLine, which sets
 * one field or refuses the line; writing lists the fields under the same names. KeyFromName
 * searches the answers of ControlKeyName, so a key is spelled alike in both directions. Loading
 * and saving work on the shared Controls.
 */
#include "shell/controls_file.h"

#include <strings.h>

#include <cstdio>

#include "pc/dos.h"
#include "shell/datadir.h"
#include "shell/settings_lines.h"

namespace {

// Indexed by action, as settings.Keys is, so the order must follow ControlAction. The words are
// also the file's setting names: if one changes, a file with the old word has that line refused
// and the action keeps its default key.
const char* const ActionNames[ControlActionCount] = {"steer-left",  "steer-right",  "bend-up",  "bend-down", "launch",
                                                     "gadget-left", "gadget-right", "speed-up", "pause"};

struct NamedKey {
  uint8_t ScanCode;
  const char* Name;
};

// The keys the small font can write a name for.
const NamedKey Keys[] = {
    {0x01, "ESCAPE"},     {0x0C, "MINUS"},        {0x0D, "EQUALS"},        {0x0E, "BACKSPACE"},
    {0x0F, "TAB"},        {0x1A, "LEFT BRACKET"}, {0x1B, "RIGHT BRACKET"}, {0x1C, "ENTER"},
    {0x1D, "CTRL"},       {0x27, "SEMICOLON"},    {0x28, "APOSTROPHE"},    {0x29, "GRAVE"},
    {0x2A, "LEFT SHIFT"}, {0x2B, "BACKSLASH"},    {0x33, "COMMA"},         {0x34, "PERIOD"},
    {0x35, "SLASH"},      {0x36, "RIGHT SHIFT"},  {0x37, "KEYPAD STAR"},   {0x38, "ALT"},
    {0x39, "SPACE"},      {0x3A, "CAPS LOCK"},    {0x47, "HOME"},          {0x48, "UP"},
    {0x49, "PAGE UP"},    {0x4A, "KEYPAD MINUS"}, {0x4B, "LEFT"},          {0x4C, "KEYPAD 5"},
    {0x4D, "RIGHT"},      {0x4E, "KEYPAD PLUS"},  {0x4F, "END"},           {0x50, "DOWN"},
    {0x51, "PAGE DOWN"},  {0x52, "INSERT"},       {0x53, "DELETE"},
};

// The zero bytes hold the places of codes that are no letters: P is 19h, four zeros cover 1Ah to
// 1Dh, and A follows at 1Eh.
const char* const Letters = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";  // from scan code 10h

// Compares without regard to case, so "space" gives 39h and "none" gives 0. An empty name is
// refused because a code without a name, such as 45h, also yields "" and would match.
bool KeyFromName(const std::string& name, uint8_t& scanCode) {
  for (int code = 0; code < 0x80; ++code) {
    if (strcasecmp(ControlKeyName(uint8_t(code)).c_str(), name.c_str()) == 0 && !name.empty()) {
      scanCode = uint8_t(code);
      return true;
    }
  }
  return false;
}

bool ParseYesNo(const std::string& value, bool& flag) {
  if (strcasecmp(value.c_str(), "yes") == 0)
    flag = true;
  else if (strcasecmp(value.c_str(), "no") == 0)
    flag = false;
  else
    return false;
  return true;
}

// A refused value leaves its field as it was; of two usable lines with the same name the later one
// wins.
bool ApplyLine(const std::string& name, const std::string& value, ControlSettings& settings) {
  for (int a = 0; a < ControlActionCount; ++a)
    if (name == ActionNames[a]) return KeyFromName(value, settings.Keys[a]);
  if (name == "sensitivity") return ParseSettingNumber(value, 0.25, 4, settings.Sensitivity);
  if (name == "invert") return ParseYesNo(value, settings.Invert);
  if (name == "speed-up-toggles") return ParseYesNo(value, settings.SpeedUpToggles);
  if (name == "hit-marks") return ParseYesNo(value, settings.HitMarks);
  return false;
}

const char* YesNo(bool flag) { return flag ? "yes" : "no"; }

}  // namespace

std::string ControlKeyName(uint8_t scanCode) {
  if (scanCode == 0) return "NONE";
  // The digit row ends with 0: code 0Bh gives index 9, the '0'.
  if (scanCode >= 0x02 && scanCode <= 0x0B) return std::string(1, "1234567890"[scanCode - 0x02]);
  if (scanCode >= 0x10 && scanCode <= 0x32 && Letters[scanCode - 0x10] != 0)
    return std::string(1, Letters[scanCode - 0x10]);
  // 3Bh - 3Ah = 1 gives F1, and 44h gives F10.
  if (scanCode >= 0x3B && scanCode <= 0x44) return "F" + std::to_string(scanCode - 0x3A);
  for (const NamedKey& key : Keys)
    if (key.ScanCode == scanCode) return key.Name;
  return "";
}

const char* ControlActionName(ControlAction action) { return ActionNames[action]; }

ControlSettings ReadControls(const std::string& text, std::string& problems) {
  ControlSettings settings = DefaultControls();
  problems += ReadSettingLines(text, [&settings](const std::string& name, const std::string& value) {
    return ApplyLine(name, value, settings);
  });
  return settings;
}

std::string ControlsText(const ControlSettings& settings) {
  std::string text = "# Shooting Bramboberry's play controls (the controls screen, C on the title, writes this file)\n";
  for (int a = 0; a < ControlActionCount; ++a)
    text += std::string(ActionNames[a]) + " = " + ControlKeyName(settings.Keys[a]) + "\n";
  char sensitivity[32];
  std::snprintf(sensitivity, sizeof sensitivity, "%g", settings.Sensitivity);
  text += "sensitivity = " + std::string(sensitivity) + "\n";
  text += std::string("invert = ") + YesNo(settings.Invert) + "\n";
  text += std::string("speed-up-toggles = ") + YesNo(settings.SpeedUpToggles) + "\n";
  text += std::string("hit-marks = ") + YesNo(settings.HitMarks) + "\n";
  return text;
}

void LoadControls() {
  const std::string path = UserConfigFile("controls.txt");
  std::string text;
  // Without a file it can read, Controls keeps what it held.
  if (!ReadSettingsFile(path, text)) return;
  std::string problems;
  Controls = ReadControls(text, problems);
  // Each problem already ends in a newline, so the format adds none.
  if (!problems.empty()) std::fprintf(stderr, "%s: %s", path.c_str(), problems.c_str());
}

bool SaveControls() {
  const std::string path = UserConfigFile("controls.txt");
  // The path has a slash before the file name, so the cut leaves just the folder, which must exist
  // before the write.
  if (!MakeDirectories(path.substr(0, path.rfind('/')))) return false;
  const std::string text = ControlsText(Controls);
  // A short fwrite counts as a failure, not only an error.
  return DosWriteFile(path, "controls.txt.new",
                      [&text](std::FILE* f) { return std::fwrite(text.data(), 1, text.size(), f) == text.size(); });
}
