// The berries of LevelGrid: drawing cells and what a hit does to them.
#pragma once
#include <cstdint>

extern uint16_t BerriesLeft;  // countable berries still in the grid

void DrawCell(int16_t column, int16_t row);
// Redraws the up to four cells a picture with its corner at (x, y) overlaps.
void RedrawCellsAround(double x, double y);
// The quib's collision test found a blocked side: hit the cells under it.
void HitBerriesAtQuib(int16_t ix, uint8_t iy);
// One hit by the quib or the laser (silent false) or the fizz (true).
void HitCell(uint8_t column, uint8_t row, bool silent);
// Registered with the PC at start-up: the hit marks assist over a shown
// frame, while play runs and the assist is on.
void DrawHitMarks(uint8_t frame[64000]);
