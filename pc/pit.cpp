// Channel 0 of the timer: interrupt 8 every reload / 1,193,182 seconds,
// counted from the moment the channel was last programmed.
#include "pc/pit.h"

#include "pc/dos.h"
#include "pc/host.h"
#include "pc/machine.h"

static uint32_t Reload = 65536;
static uint64_t CountStart;  // MachineNow time of the last programming
static uint64_t TicksRaised;

static void BiosClockTick() { PicEndOfInterrupt(); }

void PitPowerOn() {
  Reload = 65536;
  CountStart = MachineNow();
  TicksRaised = 0;
  DosSetVector(8, BiosClockTick);
}

void PitProgramChannel0(uint16_t reload) {
  Reload = reload == 0 ? 65536 : reload;
  CountStart = MachineNow();
  TicksRaised = 0;
}

uint32_t PitReload() { return Reload; }

// The end of interrupt has nothing to release here: ticks are delivered
// one at a time in the main flow.
void PicEndOfInterrupt() {}

uint64_t PitNextTick() {
  const unsigned __int128 elapsed = (unsigned __int128)(TicksRaised + 1) * Reload * 1000000000u / PitClock;
  return CountStart + uint64_t(elapsed);
}

void PitTickRaised() { ++TicksRaised; }
