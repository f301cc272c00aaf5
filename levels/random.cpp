#include "levels/random.h"
#include "pc/dos.h"

// A 32-bit linear congruential generator; the high bits give the number.
static uint32_t Seed = 0;

static uint32_t NextSeed() {
  Seed = Seed * 134775813u + 1u;
  return Seed;
}

uint16_t Random(uint16_t n) { return uint16_t((uint64_t(NextSeed()) * n) >> 32); }

void Randomize() {
  uint8_t hour, minute, second, hundredths;
  DosGetTime(hour, minute, second, hundredths);
  Seed = ((uint32_t(second) << 8 | hundredths) << 16) | (uint32_t(hour) << 8 | minute);
}

void SetRandomSeed(uint32_t seed) { Seed = seed; }
uint32_t RandomSeed() { return Seed; }
