// The random number generator of both programs: uniform whole numbers
// 0 to n - 1 from one 32-bit state, so that a run with the same seed and
// input plays out the same.
#pragma once
#include <cstdint>

uint16_t Random(uint16_t n);   // 0 to n - 1; 0 when n is 0
// Reseeds from the time of day: the title animation on every pass and
// FetchPlayerGrid at the start of every level and turn.
void Randomize();
// For tests and replays.
void SetRandomSeed(uint32_t seed);
uint32_t RandomSeed();
