// BRAMBO.DSM through the module loader, then a few seconds of playing.
#include "pc/vga.h"
#include "soundkit/soundkit.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBegin();
  FuzzWriteFile("BRAMBO.DSM", data, size);
  Module* module = SoundKitLoadModule("BRAMBO.DSM", 0);
  if (!module) return 0;
  // Card type 1 at 11,025 Hz: the host's device, mixed in virtual time.
  const CardSettings settings = {{1, 0, 0x20, 0x02, 7, 1, 0x11, 0x2B}};
  if (SoundKitInit(settings)) {
    const uint8_t* song = SoundKitSongHeader(module);
    SoundKitSetVoices(uint16_t(song[42] | song[43] << 8), song[45]);
    SoundKitSetMusicVolume(255);
    SoundKitPlayModule(module);
    BiosSetVideoMode(Mode13h);
    for (int frame = 0; frame < 210; ++frame) VgaWaitRetrace();  // three seconds
    SoundKitStopModule();
    SoundKitDone();
  }
  SoundKitFreeModule(module);
  return 0;
}
