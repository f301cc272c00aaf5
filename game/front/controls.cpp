// The controls screen, C on the title: a screen of ours in the central
// box, in the small font like the options. Up and Down choose a line,
// Enter (or Left and Right on a setting) changes it, G shows what the
// pad's buttons do, Escape leaves and writes controls.txt. Nothing here is the DOS game's: the controls live
// in the PC's own input path, outside the game's state.
#include "pc/controls.h"
#include "game/front/front.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "input/timer.h"
#include "pc/bioskeys.h"
#include "pc/demo.h"
#include "pc/host.h"
#include "shell/controls_file.h"

namespace {

constexpr int LineCount = ControlActionCount + 4;
constexpr int16_t Left = 62, ValueLeft = 196;
constexpr uint8_t Top = 55, Spacing = 10, HintY = 186;
constexpr uint8_t EnterChar = 13, EscapeChar = 27, UpScanCode = 0x48, DownScanCode = 0x50, LeftScanCode = 0x4B,
                  RightScanCode = 0x4D;
constexpr double Sensitivities[] = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 2.5, 3, 4};
constexpr int SensitivityCount = sizeof Sensitivities / sizeof Sensitivities[0];

const char* const Labels[LineCount] = {"STEER LEFT",  "STEER RIGHT",  "BEND UP",  "BEND DOWN", "LAUNCH",
                                       "GADGET LEFT", "GADGET RIGHT", "SPEED UP", "PAUSE",     "SENSITIVITY",
                                       "INVERT",      "SPEED UP IS",  "HIT MARKS"};

std::string SensitivityText(double value) {
  std::string text = std::to_string(int(value));
  const int hundredths = int(value * 100 + 0.5) % 100;
  if (hundredths != 0)
    text += "." + std::to_string(hundredths / 10) + (hundredths % 10 ? std::to_string(hundredths % 10) : "");
  return text;
}

std::string ValueText(int line) {
  if (line < ControlActionCount) return ControlKeyName(Controls.Keys[line]);
  switch (line - ControlActionCount) {
    case 0: return SensitivityText(Controls.Sensitivity);
    case 1: return Controls.Invert ? "ON" : "OFF";
    case 2: return Controls.SpeedUpToggles ? "TOGGLED" : "HELD";
    default: return Controls.HitMarks ? "ON" : "OFF";
  }
}

uint8_t LineY(int line) { return uint8_t(Top + Spacing * line); }

// Drawn top to bottom over a cleared box: a line's descenders reach into
// the next line's first rows, which only tall glyphs use.
void DrawLine(int line, bool selected, const std::string& value) {
  const uint8_t y = LineY(line);
  if (selected) FillBox(56, int16_t(y + 3), 3, 5, 68);
  DrawSmallText(Left, y, Labels[line]);
  DrawSmallText(ValueLeft, y, value);
}

void StepSensitivity(int step) {
  int at = 0;
  while (at + 1 < SensitivityCount && Sensitivities[at] < Controls.Sensitivity) ++at;
  at = (at + step + SensitivityCount) % SensitivityCount;
  Controls.Sensitivity = Sensitivities[at];
}

// The next key pressed becomes the action's; an action that had it takes
// this one's old key, so no key does two things. Escape keeps the old key.
void LearnKey(int line) {
  FillBox(ValueLeft, LineY(line), 78, Spacing, 0);
  DrawLine(line, true, "PRESS A KEY");
  const uint16_t key = BiosReadKeyWord();
  const uint8_t scanCode = uint8_t(key >> 8);
  if ((key & 0xFF) == EscapeChar || ControlKeyName(scanCode).empty()) return;
  for (int other = 0; other < ControlActionCount; ++other)
    if (other != line && Controls.Keys[other] == scanCode) Controls.Keys[other] = Controls.Keys[line];
  Controls.Keys[line] = scanCode;
}

void Change(int line, int step) {
  if (line < ControlActionCount) {
    LearnKey(line);
    return;
  }
  switch (line - ControlActionCount) {
    case 0: StepSensitivity(step); break;
    case 1: Controls.Invert = !Controls.Invert; break;
    case 2: Controls.SpeedUpToggles = !Controls.SpeedUpToggles; break;
    default: Controls.HitMarks = !Controls.HitMarks; break;
  }
}

// G: what the pad's buttons do, in two columns; gamepad.txt changes it.
void ShowPadMapping() {
  FillBox(52, 52, 224, 148, 0);
  const std::vector<std::string> lines = HostPadMapping();
  DrawSmallTextCentred(Top, lines.empty() ? "NO GAME CONTROLLERS ARE TAKEN" : "THE PAD, AS GAMEPAD.TXT SETS IT");
  for (size_t i = 0; i < lines.size() && i < 20; ++i)
    DrawSmallText(int16_t(i < 10 ? 58 : 168), uint8_t(Top + 15 + Spacing * (i % 10)), lines[i]);
  DrawSmallTextCentred(HintY, "ANY KEY - BACK");
  WaitRetrace();
  BiosFlushKeys();
  BiosReadKeyWord();
}

}  // namespace

void ControlsScreen() {
  StartSoundTimer();
  int selected = 0;
  for (;;) {
    FillBox(52, 52, 224, 148, 0);
    for (int line = 0; line < LineCount; ++line) DrawLine(line, line == selected, ValueText(line));
    DrawSmallTextCentred(HintY, "ENTER - CHANGE, G - PAD, ESCAPE - DONE");
    WaitRetrace();
    BiosFlushKeys();
    const uint16_t key = BiosReadKeyWord();
    const uint8_t character = uint8_t(key & 0xFF), scanCode = uint8_t(key >> 8);
    if (character == EscapeChar) break;
    if (character == 0 && scanCode == UpScanCode) selected = (selected + LineCount - 1) % LineCount;
    if (character == 0 && scanCode == DownScanCode) selected = (selected + 1) % LineCount;
    if (character == EnterChar) Change(selected, 1);
    if (character == 'g' || character == 'G') ShowPadMapping();
    if (character == 0 && selected >= ControlActionCount && (scanCode == LeftScanCode || scanCode == RightScanCode))
      Change(selected, scanCode == RightScanCode ? 1 : -1);
  }
  BiosFlushKeys();
  FillBox(52, 52, 224, 148, 0);
  WaitRetrace();
  if (!DemoReplaying()) SaveControls();  // a replayed change is the demo's, not this user's
  StopSoundTimer();
}
