// BRAMBO.INI through ReadSettings: whatever the file holds, the settings
// stay in the ranges the game's tables need, and what is written reads
// back the same (a NUL in a name included).
#include <cstdlib>

#include "game/data/settings.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBegin();
  FuzzWriteFile("BRAMBO.INI", data, size);
  ReadSettings();
  if (PlayerCount < 1 || PlayerCount > 8 || StartLevel < 1 || StartLevel > 80 || GameSpeed < 1 || GameSpeed > 7)
    std::abort();
  for (int i = 1; i <= 8; ++i)
    if (PlayerNames[i].size() > 8) std::abort();
  const uint8_t players = PlayerCount, speed = GameSpeed;
  const bool sound = SoundOn;
  std::string names[9];
  for (int i = 1; i <= 8; ++i) names[i] = PlayerNames[i];
  WriteSettings();
  ReadSettings();
  if (PlayerCount != players || GameSpeed != speed || SoundOn != sound) std::abort();
  for (int i = 1; i <= 8; ++i)
    if (PlayerNames[i] != names[i]) std::abort();
  return 0;
}
