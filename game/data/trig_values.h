// The values of the trigonometry tables, fixed for every build.
#pragma once
#include "game/data/trig.h"

// sin(i / 200) and cos(i / 200) at [i + TrigTableReach], i = -1256..1256.
extern const double SinValues[2 * TrigTableReach + 1];
extern const double CosValues[2 * TrigTableReach + 1];
