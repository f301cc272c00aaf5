// Game controllers: the game knows the mouse and the keyboard only, so a
// pad is turned into them. The stick moves the mouse, buttons are mouse
// buttons or keys. Any pad plays, so hot-seat players pass one round; pads
// are taken and dropped as they are plugged in and out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/sdl/host_sdl_keys.h"
#include "host/sdl/host_sdl_pad.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace {

struct Pad {
  SDL_GameController* Controller;
  SDL_JoystickID Id;
  bool Held[SDL_CONTROLLER_BUTTON_MAX];
  bool TriggerHeld[2];
};

bool Wanted = true;  // --no-gamepad turns it off
bool Started;
PadSettings Settings;
std::vector<Pad> Pads;
uint64_t LastMotion;  // HostNow time of the last PadMotion
double MotionRest;    // a fraction of a driver unit

// A trigger counts as held past half way and as let go below a quarter.
constexpr int TriggerDown = 16384, TriggerUp = 8192;
// Driver units a banana pixel, and frames a second.
constexpr double UnitsPerPixel = 2, FramesPerSecond = RetraceRateMilliHz / 1000.0;

void SendKey(SDL_Scancode code, bool down) {
  SDL_Keysym key{};
  key.scancode = code;
  key.sym = SDL_GetKeyFromScancode(code);
  uint8_t scanCode, character;
  if (!SdlKeyToPc(key, scanCode, character)) return;
  MachineHostEvent(HostEvent{HostEventKind::Key, down ? scanCode : scanCode | 0x80, down ? character : 0});
}

// Start: play reads Escape as a held key and ends the game; the menus read
// the character typed, and P plays from the title.
void SendPOrEscape(bool down) {
  constexpr uint8_t EscapeScanCode = 0x01;
  MachineHostEvent(HostEvent{HostEventKind::Key, down ? EscapeScanCode : EscapeScanCode | 0x80, down ? 'p' : 0});
}

void Act(const PadAction& action, bool down) {
  switch (action.What) {
    case PadAction::MouseButton: MachineHostEvent(HostEvent{HostEventKind::Button, action.Value, down ? 1 : 0}); break;
    case PadAction::Key: SendKey(SDL_Scancode(action.Value), down); break;
    case PadAction::POrEscape: SendPOrEscape(down); break;
    case PadAction::Move:  // read by PadMotion while held
    case PadAction::None: break;
  }
}

Pad* PadOf(SDL_JoystickID id) {
  for (Pad& pad : Pads)
    if (pad.Id == id) return &pad;
  return nullptr;
}

void Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (PadOf(id) != nullptr) {  // already taken (its event came twice)
    SDL_GameControllerClose(controller);
    return;
  }
  Pads.push_back(Pad{controller, id, {}, {}});
}

// What the pad still held is let go, so nothing stays pressed.
void Close(SDL_JoystickID id) {
  Pad* pad = PadOf(id);
  if (pad == nullptr) return;
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (pad->Held[b]) Act(Settings.Buttons[b], false);
  for (int t = 0; t < 2; ++t)
    if (pad->TriggerHeld[t]) Act(Settings.Triggers[t], false);
  SDL_GameControllerClose(pad->Controller);
  Pads.erase(Pads.begin() + (pad - Pads.data()));
}

void Button(const SDL_ControllerButtonEvent& event) {
  Pad* pad = PadOf(event.which);
  if (pad == nullptr || event.button >= SDL_CONTROLLER_BUTTON_MAX) return;
  const bool down = event.state == SDL_PRESSED;
  if (pad->Held[event.button] == down) return;
  pad->Held[event.button] = down;
  Act(Settings.Buttons[event.button], down);
}

void Trigger(const SDL_ControllerAxisEvent& event) {
  if (event.axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && event.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
  Pad* pad = PadOf(event.which);
  if (pad == nullptr) return;
  bool& held = pad->TriggerHeld[event.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT];
  const bool down = held ? event.value >= TriggerUp : event.value >= TriggerDown;
  if (down == held) return;
  held = down;
  Act(Settings.Triggers[event.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT], down);
}

// -1..1: the stick beyond its dead zone, or a held move button; of all
// pads the one tilted furthest.
double Tilt() {
  double tilt = 0;
  for (const Pad& pad : Pads) {
    const int x = SDL_GameControllerGetAxis(pad.Controller, SDL_CONTROLLER_AXIS_LEFTX);
    double own = 0;
    if (std::abs(x) > Settings.DeadZone) {
      own = (std::abs(x) - Settings.DeadZone) / double(32767 - Settings.DeadZone) * (x < 0 ? -1 : 1);
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      if (pad.Held[b] && Settings.Buttons[b].What == PadAction::Move) own = Settings.Buttons[b].Value;
    if (std::fabs(own) > std::fabs(tilt)) tilt = std::clamp(own, -1.0, 1.0);
  }
  return tilt;
}

void ReadSettings() {
  const std::string path = PadSettingsPath();
  std::ifstream file(path);
  if (!file) {
    Settings = DefaultPadSettings();
    return;
  }
  std::ostringstream text;
  text << file.rdbuf();
  std::string problems;
  Settings = ReadPadSettings(text.str(), problems);
  if (!problems.empty()) std::fprintf(stderr, "%s: %s", path.c_str(), problems.c_str());
}

}  // namespace

void HostCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--no-gamepad") Wanted = false;
}

void PadStart() {
  if (!Wanted || Started) return;
  ReadSettings();
  // The pads already plugged in arrive as added devices, as later ones do.
  Started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  LastMotion = HostNow();
}

void PadStop() {
  if (!Started) return;
  while (!Pads.empty()) Close(Pads.back().Id);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  Started = false;
}

void PadEvent(const SDL_Event& event) {
  if (!Started) return;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: Button(event.cbutton); break;
    case SDL_CONTROLLERAXISMOTION: Trigger(event.caxis); break;
    default: break;
  }
}

// Full tilt moves the banana Settings.Speed pixels a frame, whatever the
// number of calls a frame.
void PadMotion() {
  if (!Started) return;
  const uint64_t now = HostNow();
  const double seconds = std::min(0.1, (now - LastMotion) / 1e9);
  LastMotion = now;
  if (Pads.empty()) return;
  const double tilt = Tilt();
  if (tilt == 0) {
    MotionRest = 0;
    return;
  }
  MotionRest += tilt * Settings.Speed * UnitsPerPixel * FramesPerSecond * seconds;
  const int dx = int(MotionRest);
  MotionRest -= dx;
  if (dx != 0) MachineHostEvent(HostEvent{HostEventKind::MouseMove, dx, 0});
}
