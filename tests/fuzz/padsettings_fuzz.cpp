// gamepad.txt through ReadPadSettings: whatever the file holds, every
// action is one the pad can perform (a mouse button of the two, a key of
// the PC's keyboard, a direction), the numbers stay in their ranges, and
// what is said about the lines it skips is one printable line each.
#include <cstdlib>
#include <string>

#include "host/pad.h"

static void Check(const PadAction& action) {
  switch (action.What) {
    case PadAction::None:
    case PadAction::POrEscape: return;
    case PadAction::MouseButton:
      if (action.Value != 0 && action.Value != 1) std::abort();
      return;
    case PadAction::Key:
      if (action.Value < 0x01 || action.Value > 0x58) std::abort();
      return;
    case PadAction::Move:
      if (action.Value != -1 && action.Value != 1) std::abort();
      return;
  }
  std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string problems;
  const PadSettings settings = ReadPadSettings(std::string(reinterpret_cast<const char*>(data), size), problems);
  for (const PadAction& action : settings.Buttons) Check(action);
  for (const PadAction& action : settings.Triggers) Check(action);
  if (!(settings.Speed >= 0 && settings.Speed <= 64) || settings.DeadZone < 0 || settings.DeadZone > 32000)
    std::abort();
  for (const char c : problems)
    if ((c < ' ' && c != '\n') || c == 0x7F) std::abort();
  return 0;
}
