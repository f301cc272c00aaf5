// The module player. It runs inside the mixer, tick by tick, on voices
// 0 to count - 1; callers on the main thread hold AudioLock.
#pragma once
#include <cstdint>

#include "soundkit/records.h"

// Starts 'module' from its first order on 'voices' voices (at most 4).
void PlayerStart(const Module* module, int voices);
// Stops the module; its voices fall silent.
void PlayerStop();
const Module* PlayerModule();  // the playing module or none
// Runs the ticks that are due and returns how many of the next 'frames'
// output frames to mix before the next tick (all of them when idle).
int PlayerNextTick(int frames);
