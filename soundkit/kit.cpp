// The kit's life cycle and voice operations. Mixing and the music player
// run on the audio device's own callback, so nothing here waits for the
// game to poll.
#include <algorithm>

#include "pc/audio.h"
#include "pc/digest.h"
#include "pc/dos.h"
#include "soundkit/kit.h"
#include "soundkit/mixer.h"
#include "soundkit/player.h"
#include "soundkit/soundkit.h"

uint8_t SoundKitError = 0;

static bool Started = false;
static uint16_t VoicesAvailable = MixerVoices;

// The slowest output the mixer is built for; lower rates cannot start.
constexpr int MinOutputRate = 4000;

// Card types 1 to 5 all stand for the host's audio device; 0 and types
// above 5 start the kit without sound.
static bool CardPlaysSound(uint8_t type) { return type >= 1 && type <= 5; }

namespace {
// Holds the audio callback off while the main thread changes what it reads
// (nothing to hold while no device is open).
struct MixerLock {
  MixerLock() { AudioLock(); }
  ~MixerLock() { AudioUnlock(); }
};
}  // namespace

// The device, once open, stays open to the end of the program: a stopped
// kit is a silent mixer, so there is no gap, click or truncated capture
// between the title music and the effects of a game.
bool SoundKitInit(const CardSettings& settings) {
  if (Started) return false;
  int rate = settings.Bytes[6] | settings.Bytes[7] << 8;
  if (rate < MinOutputRate) return false;
  {
    MixerLock lock;
    MixerReset(rate);
  }
  VoicesAvailable = MixerVoices;
  // Without an audio device the kit still starts and plays nothing; the
  // player is told once.
  const bool plays = CardPlaysSound(settings.Bytes[0]);
  if (!plays) AudioClose();
  static bool toldNoDevice = false;
  if (plays && !AudioOpen(rate, MixOutput) && !toldNoDevice) {
    DosWriteLine("No audio device: the game goes on without sound.");
    toldNoDevice = true;
  }
  Started = true;
  return true;
}

void SoundKitDone() {
  if (!Started) return;
  MixerLock lock;
  PlayerStop();
  MixerReset(MixerRate());
  Started = false;
}

// The mixer and the music run on the device's callback, so there is no
// pending work to do here.
void SoundKitPoll() {}

void SoundKitSetVoices(uint16_t count, uint8_t amplification) {
  if (!Started) return;
  MixerLock lock;
  VoicesAvailable = std::min<uint16_t>(count, MixerVoices);
  MixerSetGain(VoicesAvailable, amplification);
}

void SoundKitSetMusicVolume(uint8_t volume) {
  if (!Started) return;
  MixerLock lock;
  MixerSetMusicVolume(volume);
}

bool SoundKitPlayModule(Module* module) {
  if (!Started || !module) return false;
  MixerLock lock;
  if (PlayerModule()) return false;
  PlayerStart(module, std::min<int>(Le16(module->Song + SongVoiceCount), VoicesAvailable));
  return true;
}

void SoundKitStopModule() {
  if (!Started) return;
  MixerLock lock;
  PlayerStop();
}

void SoundKitPlaySample(uint8_t voice, Sample* sample) {
  if (!Started || !sample || voice >= VoicesAvailable) return;
  MixerLock lock;
  VoiceStart(voice, sample, 0, false);
}

void SoundKitSetPeriod(uint8_t voice, uint16_t period) {
  if (!Started || voice >= VoicesAvailable) return;
  MixerLock lock;
  VoiceSetPeriod(voice, period);
}

SoundKitVoiceInfo SoundKitVoiceState(uint8_t voice) {
  if (!Started || voice >= MixerVoices) return {};
  MixerLock lock;
  return VoiceState(voice);
}

void KitForget(const Sample* sample) {
  MixerLock lock;
  MixerForget(sample);
}

void KitForgetModule(const Module* module) {
  MixerLock lock;
  if (PlayerModule() == module) PlayerStop();
  for (const auto& instrument : module->Instruments)
    if (instrument) MixerForget(instrument.get());
}

void SoundKitStateReset() {
  if (Started) SoundKitDone();
  VoicesAvailable = MixerVoices;
  SoundKitError = 0;
}

void SoundKitStateDigest(StateDigest& digest) { digest.Add(Started, VoicesAvailable, SoundKitError); }
