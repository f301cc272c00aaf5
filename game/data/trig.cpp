/*
 * Holds both tables, all zeros until FillTrigTables copies the constant values in.
 */
#include "game/data/trig.h"

#include <cstring>

#include "game/data/trig_values.h"

TrigTable SinTable;
TrigTable CosTable;

void FillTrigTables() {
  std::memcpy(SinTable.Values, SinValues, sizeof SinValues);
  std::memcpy(CosTable.Values, CosValues, sizeof CosValues);
}
