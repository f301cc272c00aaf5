/*
 * Turns bound keys and mouse motion into button, arrow-key and motion events while play runs.
 * ControlsPowerOn has to come first, since it sets the function that Emit sends through.
 * ControlsTakeEvent answers true for an event it has used up; a steering key only sets SteerHeld
 * there, and ControlsMotion later turns the time held into motion. The held flags remember what
 * was pressed, so that ControlsInPlay can let go of it when play ends.
 */
#include "pc/controls.h"

#include <algorithm>
#include <cmath>

#include "pc/pause.h"
#include "pc/retrace_rate.h"

ControlSettings Controls = DefaultControls();

namespace {

constexpr uint8_t UpKey = 0x48, DownKey = 0x50, LeftKey = 0x4B, RightKey = 0x4D;
// The steering keys start at 2 banana pixels a frame and reach the
// banana's limit of 8 after a quarter of a second held.
constexpr double StartPixels = 2, TopPixels = 8, RampSeconds = 0.25;
constexpr double FramesPerSecond = RetraceRateMilliHz / 1000.0;

void (*EmitEvent)(const HostEvent& event);  // the machine's way in
bool InPlay;
bool Emitting;        // our own events pass the controls untouched
bool SteerHeld[2];    // left, right
uint64_t SteerSince;  // MachineNow time the steering began
// The time up to which steering has already been turned into motion, in nanoseconds.
uint64_t LastMotion;
double SteerRest;  // a fraction of a driver unit
double MotionRestX, MotionRestY;
bool ButtonHeld[2];  // pressed by a control
bool KeyHeld[4];     // the arrow keys pressed by a control: up, down, left, right
constexpr uint8_t Arrows[4] = {UpKey, DownKey, LeftKey, RightKey};

void Emit(const HostEvent& event) {
  // Without the flag, an arrow sent from here could match a binding again, and scaled motion would
  // be scaled twice.
  Emitting = true;
  EmitEvent(event);
  Emitting = false;
}

void SetButton(int button, bool down) {
  if (ButtonHeld[button] == down) return;
  ButtonHeld[button] = down;
  Emit(HostEvent{HostEventKind::Button, button, down ? 1 : 0});
}

// Unlike SetButton, this lets repeated presses through, so a held key's repeats reach the PC. A
// release sets bit 7: 0x48 goes up as 0xC8.
void SetArrow(int arrow, bool down) {
  KeyHeld[arrow] = down;
  Emit(HostEvent{HostEventKind::Key, down ? Arrows[arrow] : Arrows[arrow] | 0x80, 0});
}

bool SpeedUpPressed(bool down) {
  if (Controls.SpeedUpToggles) {
    if (down) SetButton(1, !ButtonHeld[1]);
  } else {
    SetButton(1, down);
  }
  return true;
}

bool KeyAction(ControlAction action, bool down, uint64_t now) {
  switch (action) {
    case SteerLeft:
    case SteerRight:
      // Only the first press starts the ramp; key repeats, or the second key while one is held,
      // leave its speed alone.
      if (down && !SteerHeld[0] && !SteerHeld[1]) {
        SteerSince = LastMotion = now;
        SteerRest = 0;
      }
      SteerHeld[action == SteerRight] = down;
      return true;
    case BendUp:
    case BendDown:
    case GadgetLeft:
    case GadgetRight: {
      const int arrow = action == BendUp ? 0 : action == BendDown ? 1 : action == GadgetLeft ? 2 : 3;
      // Left to pass as an ordinary key, it never enters KeyHeld.
      if (Controls.Keys[action] == Arrows[arrow]) return false;  // the key itself
      SetArrow(arrow, down);
      return true;
    }
    case Launch: SetButton(0, down); return true;
    case SpeedUp: return SpeedUpPressed(down);
    case PauseGame:
      if (down) MachineRequestPause();
      return true;
    case ControlActionCount: break;
  }
  return false;
}

bool ScaledMotion(int dx, int dy) {
  if (Controls.Sensitivity == 1 && !Controls.Invert) return false;
  MotionRestX += dx * Controls.Sensitivity * (Controls.Invert ? -1 : 1);
  MotionRestY += dy * Controls.Sensitivity;
  // The cast cuts toward zero and the rest is carried: at sensitivity 0.25, four motions of 1 send
  // nothing three times, then 1.
  const int x = int(MotionRestX), y = int(MotionRestY);
  MotionRestX -= x;
  MotionRestY -= y;
  if (x != 0 || y != 0) Emit(HostEvent{HostEventKind::MouseMove, x, y});
  return true;
}

}  // namespace

ControlSettings DefaultControls() {
  ControlSettings settings;
  // In the order of ControlAction, so a change there needs the same change here.
  const uint8_t keys[ControlActionCount] = {0x1E, 0x20, UpKey, DownKey, 0x39, LeftKey, RightKey, 0x1F, 0x19};
  std::copy(keys, keys + ControlActionCount, settings.Keys);
  return settings;
}

void ControlsPowerOn(void (*emit)(const HostEvent& event)) {
  EmitEvent = emit;
  InPlay = Emitting = false;
  SteerHeld[0] = SteerHeld[1] = false;
  ButtonHeld[0] = ButtonHeld[1] = false;
  std::fill(KeyHeld, KeyHeld + 4, false);
  SteerRest = MotionRestX = MotionRestY = 0;
}

void ControlsInPlay(bool inPlay) {
  if (InPlay == inPlay) return;
  InPlay = inPlay;
  if (inPlay) return;
  SteerHeld[0] = SteerHeld[1] = false;
  for (int b = 0; b < 2; ++b) SetButton(b, false);
  for (int a = 0; a < 4; ++a)
    if (KeyHeld[a]) SetArrow(a, false);
}

bool ControlsPlaying() { return InPlay; }

bool ControlsTakeEvent(const HostEvent& event, uint64_t now) {
  if (!InPlay || Emitting) return false;
  switch (event.Kind) {
    case HostEventKind::Key: {
      const uint8_t scanCode = uint8_t(event.A & 0x7F);
      // 0 marks an action without a key, so it must not reach the search, where the first matching
      // action wins.
      if (scanCode == 0) return false;
      for (int a = 0; a < ControlActionCount; ++a)
        if (Controls.Keys[a] == scanCode) return KeyAction(ControlAction(a), (event.A & 0x80) == 0, now);
      return false;
    }
    case HostEventKind::Button:
      // The right button itself, when speed-up toggles.
      if (event.A != 1 || !Controls.SpeedUpToggles) return false;
      return SpeedUpPressed(event.B != 0);
    case HostEventKind::MouseMove: return ScaledMotion(event.A, event.B);
    case HostEventKind::MouseTo:
    case HostEventKind::Close: break;
  }
  return false;
}

void ControlsMotion(uint64_t now) {
  // Both keys held cancel out, as does neither.
  if (!InPlay || SteerHeld[0] == SteerHeld[1]) return;
  // After a long gap at most a tenth of a second is made up, so the banana does not leap.
  const double seconds = std::min(0.1, double(now - LastMotion) / 1e9);
  LastMotion = now;
  const double held = double(now - SteerSince) / 1e9;
  // Held for 0.125 s, this gives 2 + 6 * 0.5 = 5 pixels a frame.
  const double pixels = std::min(TopPixels, StartPixels + (TopPixels - StartPixels) * held / RampSeconds);
  SteerRest += (SteerHeld[1] ? 1 : -1) * pixels * 2 * FramesPerSecond * seconds;
  const int dx = int(SteerRest);
  SteerRest -= dx;
  if (dx != 0) Emit(HostEvent{HostEventKind::MouseMove, dx, 0});
}
