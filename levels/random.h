// The random number generator: uniform whole numbers 0 to n - 1.
#pragma once
#include <cstdint>

uint16_t Random(uint16_t n);   // 0 when n is 0
double RandomReal();           // [0, 1)
void Randomize();              // reseed from the time of day
void SetRandomSeed(uint32_t seed);
uint32_t RandomSeed();
