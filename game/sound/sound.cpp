/*
 * Turns effect numbers into samples on four rotating voices and plays one music module, both
 * through the sound kit. LoadEffects and StartMusic each bring the kit up through StartKit;
 * FreeEffects and StopMusic take it down, guided by EffectsLoaded and MusicPlaying. In between,
 * PlaySound picks a slot and rate, then sets them on NextVoice.
 */
#include "game/sound/sound.h"

#include "game/data/datafile.h"
#include "game/data/settings.h"
#include "input/mouse.h"
#include "levels/random.h"
#include "pc/digest.h"
#include "pc/dos.h"
#include "soundkit/soundkit.h"

bool EffectsLoaded = false;
bool MusicPlaying = false;
Sample* EffectSamples[13] = {};
uint8_t NextVoice = 0;
uint8_t LastEffect = 0;
void (*PlaySoundObserver)(uint8_t, uint8_t, bool) = nullptr;

static struct CardSettings CardSettings;
static Module* MusicModule = nullptr;

static const char* const EffectFiles[13] = {nullptr,      "boing.wav",  "shot.wav",    "banh.wav", "Ooh.wav",
                                            "squish.wav", "caught.wav", "bonus.wav",   "life.wav", "rasp.wav",
                                            "ready.wav",  "gover.wav",  "gladness.wav"};

// The slot and the playback rate of an effect, 1 to 14.
static void EffectSlotAndRate(uint8_t effect, uint8_t param, bool flag, uint8_t& slot, int32_t& rate) {
  slot = effect <= EffectGladness ? effect : uint8_t(EffectRasp);
  switch (effect) {
    case EffectBoing: rate = 22000; break;
    case EffectShot: rate = 28050; break;
    case EffectBanh:
      // A param of 1 gives 28050 and 5 gives 20050, or 10025 with flag set; without flag the floor
      // first acts at 12, where 6050 becomes 8000.
      rate = int16_t(30050 - 2000 * param);  // 16-bit arithmetic that wraps
      if (flag) rate /= 2;
      if (rate < 8000) rate = 8000;
      break;
    case EffectOoh: rate = 20050 + Random(6000); break;
    case EffectSquish: rate = 12000; break;
    case EffectCaught: rate = 14000 + Random(5000); break;
    case EffectBonus: rate = 11000; break;
    case EffectLife: rate = 6000; break;
    case EffectRasp: rate = 12000; break;
    case EffectReady: rate = 5610; break;
    case EffectGameOver: rate = 6500; break;
    case EffectGladness: rate = 6000; break;
    case EffectRaspHigh: rate = 14000 + Random(12000); break;
    case EffectRaspLow: rate = 6000; break;
    default: slot = 0; rate = 0;  // no such effect: nothing plays
  }
}

// The SOUND setting silences the effects (and the music, in StartMusic);
// the voices still turn as if they played.
void PlaySound(uint8_t effect, uint8_t param, bool flag) {
  if (PlaySoundObserver) PlaySoundObserver(effect, param, flag);
  // A repeated EffectBanh leaves here after the observer has seen it, with no voice used up;
  // another effect in between lets it sound again.
  if (effect == EffectBanh && LastEffect == EffectBanh) return;
  LastEffect = effect;
  uint8_t slot;
  int32_t rate;
  // Comes ahead of the SoundOn test, so an effect with a random rate draws from Random even when
  // silent, and the number sequence does not depend on the setting.
  EffectSlotAndRate(effect, param, flag, slot, rate);
  MouseRead();
  if (effect == EffectGameOver) MouseButtons.Right = false;
  // Slot 0 comes with rate 0, so this test also keeps the period below from dividing by zero.
  if (slot != 0 && EffectSamples[slot] && SoundOn) {
    SoundKitPlaySample(NextVoice, EffectSamples[slot]);
    // The period is inverse to the rate: 22000 gives 162, or 81 with the right button held.
    SoundKitSetPeriod(NextVoice, uint16_t((MouseButtons.Right ? 1789468 : 3579364) / rate));
  }
  SoundKitPoll();
  NextVoice = uint8_t((NextVoice + 1) & 3);
}

// Indexed by SoundKitError; entry 0 is null and must not reach a std::string, so callers check the
// range first.
static const char* const LoadErrorLines[6] = {nullptr,           "Not enough system memory.", "Not enough card memory.",
                                              "File not found.", "Invalid file format.",      "File damaged."};

// Loads and starts the kit; the lines are those of its two failures.
static bool StartKit() {
  if (!SoundKitReadConfig(CardSettings)) {
    DosWriteLine(
        "No usable SOUND.CFG, so the game is silent: put one in the data directory "
        "(the README tells how).");
    return false;
  }
  if (!SoundKitInit(CardSettings)) {
    DosWriteLine("Error Initializing the Sound System.");
    return false;
  }
  return true;
}

void LoadEffects() {
  if (EffectsLoaded) return;
  if (!StartKit()) return;
  static const uint8_t LoadOrder[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 10};
  for (uint8_t slot : LoadOrder) {
    EffectSamples[slot] = SoundKitLoadWav(EffectFiles[slot], 0);
    // A missing effect is silence, as it always was; a damaged one is said.
    if (!EffectSamples[slot] && (SoundKitError == 4 || SoundKitError == 5))
      TellOnce(std::string(EffectFiles[slot]) + ": " + LoadErrorLines[SoundKitError]);
  }
  SoundKitSetVoices(4, 192);
  // Set even when samples are missing, since the kit is running and FreeEffects stops it only
  // under this flag.
  EffectsLoaded = true;
}

void FreeEffects() {
  if (EffectsLoaded) {
    for (int slot = 1; slot <= 12; slot++) {
      SoundKitFreeSample(EffectSamples[slot]);
      EffectSamples[slot] = nullptr;
    }
    SoundKitDone();
  }
  EffectsLoaded = false;
}

void StartMusic() {
  if (MusicPlaying || !SoundOn) return;
  if (!StartKit()) return;
  MusicModule = SoundKitLoadModule("BRAMBO.DSM", 0);
  if (!MusicModule) {
    if (SoundKitError >= 1 && SoundKitError <= 5)
      DosWriteLine(std::string("BRAMBO.DSM: ") + LoadErrorLines[SoundKitError]);
    // MusicPlaying is still false here, so StopMusic would not stop the kit that StartKit has just
    // started.
    SoundKitDone();
    return;
  }
  const uint8_t* song = SoundKitSongHeader(MusicModule);
  // Bytes 42 and 43 form a 16-bit number, low byte first: 8 and 0 give 8, 4 and 1 give 260.
  SoundKitSetVoices(uint16_t(song[42] | song[43] << 8), song[45]);
  SoundKitSetMusicVolume(255);
  SoundKitPlayModule(MusicModule);
  MusicPlaying = true;
}

void StopMusic() {
  if (MusicPlaying) {
    SoundKitStopModule();
    SoundKitFreeModule(MusicModule);
    MusicModule = nullptr;
    SoundKitDone();
  }
  MusicPlaying = false;
}

void SoundStateReset() {
  StopMusic();
  FreeEffects();
  NextVoice = LastEffect = 0;
}

void SoundStateDigest(StateDigest& digest) {
  digest.Add(EffectsLoaded, MusicPlaying, NextVoice, LastEffect);
  // Only presence is recorded, because sample addresses can differ from run to run.
  for (int slot = 1; slot <= 12; slot++) digest.Add(EffectSamples[slot] != nullptr);
}
