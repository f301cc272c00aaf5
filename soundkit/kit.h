// What the loaders need of the started kit before they release memory.
#pragma once
#include "soundkit/records.h"

// Stops every voice that plays 'sample'.
void KitForget(const Sample* sample);
// Stops 'module' if it plays, and every voice that plays its instruments.
void KitForgetModule(const Module* module);
