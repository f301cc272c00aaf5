// The sound levels of the shipped effects and tune, as the game plays them
// on the headless host: each effect's peak and RMS as stored and as mixed
// alone, the title tune's, and those of autopiloted play with the share of
// samples the mixer bent past its soft limit.
//
// usage: soundlevels [PLAY MINUTES] [SEED]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/sound/sound.h"
#include "host/headless/headless.h"
#include "pc/vga.h"
#include "soundkit/records.h"
#include "tests/soak/soakgame.h"
#include "tests/sound/levels.h"

// Measures loudness in three passes, Effects, TitleTune and Play, over a temporary copy of the
// game's files that main makes first and deletes last. The first two passes reset the headless
// host and let RunFor move its clock while it records. Play instead takes its audio from the soak
// game's result. This table is indexed by effect number, and numbers start at 1, hence the null
// entry.
static const char* const EffectNames[13] = {nullptr,      "boing.wav",  "shot.wav",    "banh.wav", "Ooh.wav",
                                            "squish.wav", "caught.wav", "bonus.wav",   "life.wav", "rasp.wav",
                                            "ready.wav",  "gover.wav",  "gladness.wav"};

static void RunFor(double seconds) {
  const double until = HeadlessMicroseconds() + seconds * 1e6;
  while (double(HeadlessMicroseconds()) < until) VgaWaitRetrace();
}

static void PrintOutput(const char* what, const std::vector<int16_t>& audio, int rate) {
  const Level level = MeasureLevel(audio.data(), audio.size());
  // Samples are interleaved stereo, so 882000 values at 44100 Hz are 10 seconds.
  std::printf("%-14s %6.1f s  peak %6.1f dBFS  RMS %6.1f dBFS  above the soft limit %.4f %%\n", what,
              double(audio.size()) / 2 / rate, Decibels(level.Peak, 32767), Decibels(level.Rms, 32767),
              100 * level.ShareAboveSoftLimit);
}

static void Effects() {
  HeadlessReset();
  LoadEffects();
  std::printf("%-14s %-34s %s\n", "effect", "as stored (dBFS)", "mixed alone, as played (dBFS, while it sounds)");
  for (uint8_t effect = 1; effect <= 12; effect++) {
    const Sample* sample = EffectSamples[effect];
    if (!sample) continue;
    const SampleShape shape = MeasureSample(sample->Data);
    // An index rather than a pointer, since the recording grows while the effect plays.
    const size_t from = HeadlessAudio().size();
    // Cleared before each play so that every effect starts from the same state.
    LastEffect = 0;
    PlaySound(effect, 0, false);
    RunFor(2.5);
    const std::vector<int16_t>& audio = HeadlessAudio();
    // Trailing zeros are dropped so silence does not dilute the RMS: half a second of sound
    // averaged over the full 2.5 would read about 7 dB low. An effect that mixed to nothing leaves
    // an empty range.
    size_t to = audio.size();
    while (to > from && audio[to - 1] == 0) --to;
    const Level mixed = MeasureLevel(audio.data() + from, to - from);
    std::printf("%-14s peak %5.1f  RMS %5.1f  flat tops %2d   peak %5.1f  RMS %5.1f  above the soft limit %.3f %%\n",
                EffectNames[effect], Decibels(shape.Peak, 128), Decibels(shape.Rms, 128), shape.FlatTops,
                Decibels(mixed.Peak, 32767), Decibels(mixed.Rms, 32767), 100 * mixed.ShareAboveSoftLimit);
  }
  FreeEffects();
}

static void TitleTune() {
  // The whole recording is measured below, so the effects pass must not remain in it.
  HeadlessReset();
  StartMusic();
  RunFor(125);
  StopMusic();
  PrintOutput("title tune", HeadlessAudio(), HeadlessAudioRate());
}

static void Play(double minutes, uint32_t seed) {
  SoakGame game;
  game.Sound = true;
  game.Style.Seed = seed;
  // Both limits get the same count, with the fraction cut off: 5 minutes give 21025.8, stored as
  // 21025.
  game.Style.GiveUpAfter = game.Style.QuitAfter = uint64_t(minutes * 60 * 70.086);
  const SoakResult result = PlaySoakGame(game);
  std::printf("play           %s\n", Summary(result).c_str());
  PrintOutput("play", result.Audio, result.AudioRate);
}

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 5;
  const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 1;
  // A writable array, because mkdtemp replaces the X's in place.
  char folder[] = "/tmp/brambo-levels-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  for (const auto& entry : std::filesystem::directory_iterator(PLAY_DIR)) {
    const std::string ext = entry.path().extension().string();
    // The match is case-sensitive, so a file ending in .dsm is not copied.
    if (ext == ".wav" || ext == ".DSM" || ext == ".CFG" || ext == ".DAT") std::filesystem::copy(entry.path(), folder);
  }
  std::filesystem::current_path(folder);
  Effects();
  TitleTune();
  Play(minutes, seed);
  // Steps out first, so the process is not left in a deleted directory; the folder's path is
  // absolute and still resolves.
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
