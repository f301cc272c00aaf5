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
#include "shell/controls_file.h"

namespace {

// A press and release that both fall between two of the program's reads
// would never be seen, so, as the mouse driver does with clicks, a press
// is held for the PC until two frame starts have passed since it came.
struct Latch {
  uint64_t PressedAt = 0;  // MachineRetraces at the press
  bool ReleaseDue = false;
};

struct Pad {
  SDL_GameController* Controller;
  SDL_JoystickID Id;
  bool Held[PadButtonCount];
  bool TriggerHeld[2];
  Latch ButtonLatch[PadButtonCount];
  Latch TriggerLatch[2];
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

constexpr uint64_t LatchFrames = 2;

// The action of a press or a release, with the release held back while
// the press is too new.
void Latched(const PadAction& action, Latch& latch, bool down) {
  if (down) {
    if (latch.ReleaseDue) Act(action, false);
    latch = Latch{MachineRetraces(), false};
    Act(action, true);
  } else if (MachineRetraces() < latch.PressedAt + LatchFrames) {
    latch.ReleaseDue = true;
  } else {
    Act(action, false);
  }
}

void ReleaseDue(const PadAction& action, Latch& latch) {
  if (!latch.ReleaseDue || MachineRetraces() < latch.PressedAt + LatchFrames) return;
  latch.ReleaseDue = false;
  Act(action, false);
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
  Pads.push_back(Pad{controller, id, {}, {}, {}, {}});
}

// What the pad still held is let go, so nothing stays pressed.
void Close(SDL_JoystickID id) {
  Pad* pad = PadOf(id);
  if (pad == nullptr) return;
  for (int b = 0; b < PadButtonCount; ++b)
    if (pad->Held[b] || pad->ButtonLatch[b].ReleaseDue) Act(Settings.Buttons[b], false);
  for (int t = 0; t < 2; ++t)
    if (pad->TriggerHeld[t] || pad->TriggerLatch[t].ReleaseDue) Act(Settings.Triggers[t], false);
  SDL_GameControllerClose(pad->Controller);
  Pads.erase(Pads.begin() + (pad - Pads.data()));
}

void Button(const SDL_ControllerButtonEvent& event) {
  Pad* pad = PadOf(event.which);
  if (pad == nullptr || event.button >= PadButtonCount) return;
  const bool down = event.state == SDL_PRESSED;
  if (pad->Held[event.button] == down) return;
  pad->Held[event.button] = down;
  Latched(Settings.Buttons[event.button], pad->ButtonLatch[event.button], down);
}

void Trigger(const SDL_ControllerAxisEvent& event) {
  if (event.axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && event.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
  Pad* pad = PadOf(event.which);
  if (pad == nullptr) return;
  const int t = event.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  bool& held = pad->TriggerHeld[t];
  const bool down = held ? event.value >= PadTriggerUp : event.value >= PadTriggerDown;
  if (down == held) return;
  held = down;
  Latched(Settings.Triggers[t], pad->TriggerLatch[t], down);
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

// An action as the controls screen writes it.
static std::string ActionText(const PadAction& action) {
  switch (action.What) {
    case PadAction::MouseButton: return action.Value == 0 ? "CLICK LEFT" : "CLICK RIGHT";
    case PadAction::Key: return ControlKeyName(uint8_t(action.Value));
    case PadAction::Move: return action.Value < 0 ? "MOVE LEFT" : "MOVE RIGHT";
    case PadAction::POrEscape: return "P OR ESCAPE";
    case PadAction::None: break;
  }
  return "";
}

std::vector<std::string> HostPadMapping() {
  std::vector<std::string> lines;
  if (!Wanted) return lines;
  auto add = [&lines](const char* name, const PadAction& action) {
    const std::string text = ActionText(action);
    if (name != nullptr && !text.empty()) lines.push_back(std::string(name) + " " + text);
  };
  for (int b = 0; b < int(SDL_CONTROLLER_BUTTON_MAX); ++b)
    add(SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b)), Settings.Buttons[b]);
  add("lefttrigger", Settings.Triggers[0]);
  add("righttrigger", Settings.Triggers[1]);
  return lines;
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
  for (Pad& pad : Pads) {
    for (int b = 0; b < PadButtonCount; ++b) ReleaseDue(Settings.Buttons[b], pad.ButtonLatch[b]);
    for (int t = 0; t < 2; ++t) ReleaseDue(Settings.Triggers[t], pad.TriggerLatch[t]);
  }
  const uint64_t now = HostNow();
  const double seconds = (now - LastMotion) / 1e9;
  LastMotion = now;
  if (Pads.empty()) return;
  const int dx = PadMotionUnits(Tilt(), seconds, Settings, MotionRest);
  if (dx != 0) MachineHostEvent(HostEvent{HostEventKind::MouseMove, dx, 0});
}
