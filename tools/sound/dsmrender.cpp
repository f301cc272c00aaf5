// Plays a DSM module through our own sound kit, on the headless host, and
// writes what it mixed to a 16-bit stereo WAV file for listening and
// inspection.
//
// usage: dsmrender MODULE.DSM OUT.WAV [SECONDS] [RATE]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "pc/vga.h"
#include "soundkit/soundkit.h"

// Renders a module by running the sound kit against the headless host's clock rather than a real
// card. main loads the module, starts the kit at the chosen rate and waits out retraces until that
// clock reaches the requested seconds, then hands the recorded samples to WriteWav. Put supplies
// the low-byte-first numbers the WAV format needs, whatever the machine's own byte order.
static void Put(std::FILE* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; i++) std::fputc(int(value >> (8 * i)) & 0xFF, out);
}

static bool WriteWav(const std::string& path, int rate, const std::vector<int16_t>& stereo) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  uint32_t bytes = uint32_t(stereo.size() * 2);
  std::fputs("RIFF", out);
  // This size leaves out the first 8 bytes of the file: 176400 bytes of samples give 176436.
  Put(out, 36 + bytes, 4);
  std::fputs("WAVEfmt ", out);
  Put(out, 16, 4);
  Put(out, 1, 2);
  Put(out, 2, 2);
  Put(out, uint32_t(rate), 4);
  Put(out, uint32_t(rate) * 4, 4);
  Put(out, 4, 2);
  Put(out, 16, 2);
  std::fputs("data", out);
  Put(out, bytes, 4);
  for (int16_t s : stereo) Put(out, uint16_t(s), 2);
  return std::fclose(out) == 0;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s MODULE.DSM OUT.WAV [SECONDS] [RATE]\n", argv[0]);
    return 2;
  }
  double seconds = argc > 3 ? std::atof(argv[3]) : 70.0;
  int rate = argc > 4 ? std::atoi(argv[4]) : 44100;
  HeadlessReset();
  Module* module = SoundKitLoadModule(argv[1], 0);
  if (!module) {
    std::fprintf(stderr, "%s: cannot load (error %d)\n", argv[1], SoundKitError);
    return 1;
  }
  // The rate goes in low byte first: 44100 is 0xAC44, so 0x44 and then 0xAC.
  CardSettings card{{1, 0, 0x20, 0x02, 7, 1, uint8_t(rate), uint8_t(rate >> 8)}};
  if (!SoundKitInit(card)) {
    std::fprintf(stderr, "cannot start the sound kit at %d Hz\n", rate);
    return 1;
  }
  const uint8_t* song = SoundKitSongHeader(module);
  SoundKitSetVoices(uint16_t(song[42] | song[43] << 8), song[45]);
  SoundKitSetMusicVolume(255);
  SoundKitPlayModule(module);
  while (HeadlessMicroseconds() < seconds * 1e6) VgaWaitRetrace();
  // Copied before the stop, so the shutdown calls cannot alter what gets written.
  std::vector<int16_t> audio = HeadlessAudio();
  SoundKitStopModule();
  SoundKitFreeModule(module);
  SoundKitDone();
  if (!WriteWav(argv[2], rate, audio)) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
