// SOUND.CFG through the card settings and the start of the kit.
#include "soundkit/soundkit.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBegin();
  FuzzWriteFile("SOUND.CFG", data, size);
  CardSettings settings;
  if (SoundKitReadConfig(settings) && SoundKitInit(settings)) {
    SoundKitPoll();
    SoundKitDone();
  }
  return 0;
}
