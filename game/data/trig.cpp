#include "game/data/trig.h"
#include <cmath>

TrigTable SinTable;
TrigTable CosTable;

void FillTrigTables() {
  for (int i = -TrigTableReach; i <= TrigTableReach; ++i) {
    SinTable[i] = std::sin(i / 200.0);
    CosTable[i] = std::cos(i / 200.0);
  }
}
