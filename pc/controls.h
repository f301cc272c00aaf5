// Play controls of our own beside the DOS game's mouse and arrows: while
// the program says that play is running, a key bound to an action does it
// through the PC's own inputs (steering as mouse motion, launch and
// speed-up as the buttons, bend and gadget as the arrow keys, pause), and
// relative motion follows the sensitivity and the inversion. Outside play
// every key types what it always did; with the defaults and none of the
// new keys pressed the PC sees exactly what it saw before.
#pragma once
#include <cstdint>
#include <string>

#include "pc/host_event.h"

enum ControlAction : uint8_t {
  SteerLeft,
  SteerRight,
  BendUp,
  BendDown,
  Launch,
  GadgetLeft,
  GadgetRight,
  SpeedUp,
  PauseGame,
  ControlActionCount
};

struct ControlSettings {
  uint8_t Keys[ControlActionCount];  // set-1 scan codes, 0 for none
  double Sensitivity = 1;            // relative motion times this, 0.25 to 4
  bool Invert = false;               // relative motion left for right
  bool SpeedUpToggles = false;       // speed-up on and off by presses, not held
  bool HitMarks = false;             // tough berries show the hits they still need
};

// The controls without a settings file.
ControlSettings DefaultControls();
// The controls in force; the controls screen changes them.
extern ControlSettings Controls;

// The game, around its frames of play: the play controls apply. Leaving
// play lets go of whatever a control still holds.
void ControlsInPlay(bool inPlay);
// Whether play is running, as the game said last.
bool ControlsPlaying();
// The machine's side, with its clock's time 'now': a live host event (true
// when a control took it and did its action instead), the steering keys'
// motion at every delivery point, and power-on, which names the way in for
// the events a control makes (they pass the controls untouched).
bool ControlsTakeEvent(const HostEvent& event, uint64_t now);
void ControlsMotion(uint64_t now);
void ControlsPowerOn(void (*emit)(const HostEvent& event));
