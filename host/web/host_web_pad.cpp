// Game controllers in the web host: the page reads the Gamepad API's pads
// (host_web_pad.js) and hands each one's state over here, where the pad's
// mapping and settings turn its changes into the PC's events, queued as
// the page's other events are. The settings are gamepad.txt in the
// program's working directory, when there is one.
#include <emscripten.h>

#include <cmath>

#include "host/event_queue.h"
#include "host/pad.h"
#include "pc/host.h"

namespace {

constexpr int MaxPads = 4;

struct PadState {
  bool Held[PadButtonCount];
  bool TriggerHeld[2];
  int StickX;
};

bool SettingsRead;
PadSettings Settings;
PadState Pads[MaxPads];
uint64_t LastMotion;
double MotionRest;

bool Act(const PadAction& action, bool down) {
  HostEvent event;
  if (!PadActionEvent(action, down, event)) return false;
  QueueHostEvent(event.Kind, event.A, event.B);
  return true;
}

}  // namespace

extern "C" {

// One pad's buttons (bit n: button n of the pad's numbering), its triggers
// and its stick's x (-32767..32767); a pad that is gone comes as all zero.
// Returns whether that queued an event.
EMSCRIPTEN_KEEPALIVE int WebPadState(int pad, int buttons, int leftTrigger, int rightTrigger, int stickX) {
  if (pad < 0 || pad >= MaxPads) return 0;
  if (!SettingsRead) {
    Settings = LoadPadSettings("gamepad.txt");
    SettingsRead = true;
  }
  PadState& state = Pads[pad];
  bool queued = false;
  for (int b = 0; b < PadButtonCount; ++b) {
    const bool down = (buttons >> b & 1) != 0;
    if (down == state.Held[b]) continue;
    state.Held[b] = down;
    queued |= Act(Settings.Buttons[b], down);
  }
  const int triggers[2] = {leftTrigger, rightTrigger};
  for (int t = 0; t < 2; ++t) {
    bool& held = state.TriggerHeld[t];
    const bool down = held ? triggers[t] >= PadTriggerUp : triggers[t] >= PadTriggerDown;
    if (down == held) continue;
    held = down;
    queued |= Act(Settings.Triggers[t], down);
  }
  state.StickX = stickX;
  return queued;
}

// After the states of all pads: the stick of the one tilted furthest, or
// a held move button, as mouse motion for the time since the last call.
// Returns whether that queued an event.
EMSCRIPTEN_KEEPALIVE int WebPadMotion() {
  const uint64_t now = HostNow();
  const double seconds = LastMotion == 0 ? 0 : (now - LastMotion) / 1e9;
  LastMotion = now;
  double tilt = 0;
  for (const PadState& pad : Pads) {
    const double own = PadTilt(pad.StickX, pad.Held, Settings);
    if (std::fabs(own) > std::fabs(tilt)) tilt = own;
  }
  const int dx = PadMotionUnits(tilt, seconds, Settings, MotionRest);
  if (dx != 0) QueueHostEvent(HostEventKind::MouseMove, dx, 0);
  return dx != 0;
}

}  // extern "C"
