// A WAV file through the sound kit's loader.
#include "soundkit/soundkit.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBegin();
  FuzzWriteFile("fuzz.wav", data, size);
  SoundKitFreeSample(SoundKitLoadWav("fuzz.wav", 0));
  return 0;
}
