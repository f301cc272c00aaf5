// The random number generator of both programs: uniform whole numbers
// 0 to n - 1 from one 32-bit state, so that a run with the same seed and
// input plays out the same.
#pragma once
#include <cstdint>

uint16_t Random(uint16_t n);  // 0 to n - 1; 0 when n is 0
// Reseeds from the time of day: the title animation on every pass and
// FetchPlayerGrid at the start of every level and turn.
void Randomize();
// The generator's state, set and read: by the game's state reset (seed 0)
// and digest, and by tests.
void SetRandomSeed(uint32_t seed);
uint32_t RandomSeed();
