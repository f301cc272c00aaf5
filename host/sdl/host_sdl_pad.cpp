// Game controllers: the game knows the mouse and the keyboard only, so a
// pad is turned into them. The stick moves the mouse, buttons are mouse
// buttons or keys. Any pad plays, so hot-seat players pass one round; pads
// are taken and dropped as they are plugged in and out.
#include <cmath>
#include <vector>

#include "host/pad.h"
#include "host/sdl/host_sdl_pad.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace {

struct Pad {
  SDL_GameController* Controller;
  SDL_JoystickID Id;
  bool Held[PadButtonCount];
  bool TriggerHeld[2];
};

bool Wanted = true;  // --no-gamepad turns it off
bool Started;
PadSettings Settings;
std::vector<Pad> Pads;
uint64_t LastMotion;  // HostNow time of the last PadMotion
double MotionRest;    // a fraction of a driver unit

// SDL's game-controller buttons are the pad's buttons.
static_assert(int(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) == PadButtonDpadRight &&
                  int(SDL_CONTROLLER_BUTTON_MAX) <= PadButtonCount,
              "the pad's buttons are SDL's");

void Act(const PadAction& action, bool down) {
  HostEvent event;
  if (PadActionEvent(action, down, event)) MachineHostEvent(event);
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
  for (int b = 0; b < PadButtonCount; ++b)
    if (pad->Held[b]) Act(Settings.Buttons[b], false);
  for (int t = 0; t < 2; ++t)
    if (pad->TriggerHeld[t]) Act(Settings.Triggers[t], false);
  SDL_GameControllerClose(pad->Controller);
  Pads.erase(Pads.begin() + (pad - Pads.data()));
}

void Button(const SDL_ControllerButtonEvent& event) {
  Pad* pad = PadOf(event.which);
  if (pad == nullptr || event.button >= PadButtonCount) return;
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
  const bool down = held ? event.value >= PadTriggerUp : event.value >= PadTriggerDown;
  if (down == held) return;
  held = down;
  Act(Settings.Triggers[event.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT], down);
}

// Of all pads the one tilted furthest.
double Tilt() {
  double tilt = 0;
  for (const Pad& pad : Pads) {
    const double own =
        PadTilt(SDL_GameControllerGetAxis(pad.Controller, SDL_CONTROLLER_AXIS_LEFTX), pad.Held, Settings);
    if (std::fabs(own) > std::fabs(tilt)) tilt = own;
  }
  return tilt;
}

}  // namespace

void HostCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--no-gamepad") Wanted = false;
}

void PadStart() {
  if (!Wanted || Started) return;
  Settings = LoadPadSettings(PadSettingsPath());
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

void PadMotion() {
  if (!Started) return;
  const uint64_t now = HostNow();
  const double seconds = (now - LastMotion) / 1e9;
  LastMotion = now;
  if (Pads.empty()) return;
  const int dx = PadMotionUnits(Tilt(), seconds, Settings, MotionRest);
  if (dx != 0) MachineHostEvent(HostEvent{HostEventKind::MouseMove, dx, 0});
}
