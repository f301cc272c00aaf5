// sin(i / 200) and cos(i / 200) for i = -1256..1256, filled by the title
// screen every time it starts (and by anything that plays without it).
#pragma once

constexpr int TrigTableReach = 1256;

struct TrigTable {
  double Values[2 * TrigTableReach + 1];
  double& operator[](int i) { return Values[i + TrigTableReach]; }
};

extern TrigTable SinTable;
extern TrigTable CosTable;

// Both tables, from the fixed values of trig_values.cpp (what std::sin and
// std::cos give with the GNU C library), the same in every build.
void FillTrigTables();
