// Game controllers in the SDL host: the pad's share of the event loop
// (the mapping and its settings file are host/pad.h's).
#pragma once
#include <SDL.h>

// Opens the controller subsystem with the settings file (unless the
// command line said --no-gamepad); pads come and go as events.
void PadStart();
void PadStop();
// Hot-plug, buttons and triggers.
void PadEvent(const SDL_Event& event);
// The stick and the move buttons, as mouse motion for the time since the
// last call; the releases held back for short presses.
void PadMotion();
