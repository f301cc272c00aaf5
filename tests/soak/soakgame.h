// One whole game on the headless PC, played by the autopilot with the
// invariants checked after every retrace. The working directory must hold
// BRAMBO.DAT; BRAMBO.HI is read when present and written by the game.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/soak/pilot.h"

struct SoakGame {
  uint8_t Players = 1;
  uint8_t Speed = 1;
  uint8_t StartLevel = 1;
  bool Named = false;  // named players are not asked at the hall of fame
  // The effects loaded (SOUND.CFG and the WAVs in the working directory)
  // and what the mixer put out kept in the result.
  bool Sound = false;
  PilotStyle Style;
  // Asked after every retrace, after the pilot; true presses Escape, which
  // ends the game (a measurement that has seen what it needs).
  std::function<bool()> StopWhen;
};

struct SoakResult {
  PilotCounts Counts;
  uint64_t Retraces = 0;
  uint64_t Digest = 0;  // the whole state at the end: machine and game
  uint64_t FaultCount = 0;
  std::vector<std::string> Faults;  // the first few
  std::vector<int16_t> Audio;       // with Sound: interleaved stereo
  int AudioRate = 0;                // of it, in Hz
};

SoakResult PlaySoakGame(const SoakGame& game);
// Readable lines for reports: the game's settings, what was played.
std::string Describe(const SoakGame& game);
std::string Summary(const SoakResult& result);
