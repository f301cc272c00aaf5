// The sound kit: card settings, a four-voice mixer, the WAV loader and the
// module player. Every operation but the loaders does nothing while the
// kit is not started.
#pragma once
#include <cstdint>
#include <string>

struct CardSettings {
  uint8_t Bytes[8];  // SOUND.CFG: card type, -, port (16), irq, dma, rate (16)
};

struct Sample;  // a 64-byte sample record and its data
struct Module;  // a module record: song header, instruments, patterns

// The song header of a loaded module (192 bytes; voice count at 42,
// amplification at 45).
const uint8_t* SoundKitSongHeader(const Module* module);

class StateDigest;

// The first 8 bytes of SOUND.CFG in the current directory; false, with
// 'settings' untouched, when it cannot be opened or is shorter.
bool SoundKitReadConfig(CardSettings& settings);
// Starts the kit, voices idle, music at 255; card types 1..5 sound, others
// (or no audio device) run silent. False if started or the rate < 4000 Hz.
bool SoundKitInit(const CardSettings& settings);
// Stops the music and every voice and releases the audio device; the
// game's sound layer ends each of its phases (music, effects) with it.
void SoundKitDone();
// The game calls it from its loops and the timer; mixing and music run on
// the device's own callback, so it has nothing left to do.
void SoundKitPoll();
// Voices 0..count - 1 are playable (more than 4 count as 4, 0 leaves none);
// at amplification 64 that many full voices just reach full scale.
void SoundKitSetVoices(uint16_t count, uint8_t amplification);
// 0..255: the loudness of the voices that play the module.
void SoundKitSetMusicVolume(uint8_t volume);
// A canonical 8-bit mono WAV from 'offset' in the file, at volume 64 (the
// game's effects); none, with SoundKitError set, when it cannot be loaded.
Sample* SoundKitLoadWav(const std::string& name, uint32_t offset);
// Silences every voice that plays the sample and releases it; none is ignored.
void SoundKitFreeSample(Sample* sample);
// A RIFF DSMF module from 'offset' in the file (the title music); none,
// with SoundKitError set, when it cannot be loaded.
Module* SoundKitLoadModule(const std::string& name, uint32_t offset);
// Stops the module if it plays and releases it with its instruments and
// patterns; none is ignored.
void SoundKitFreeModule(Module* module);
// Plays the module from its first order on its voices (at most the playable
// ones), panned from the song; false if the kit is stopped or one plays.
bool SoundKitPlayModule(Module* module);
// The module stops and its voices fall silent.
void SoundKitStopModule();
// Starts the sample from its beginning at its own rate and volume,
// replacing what the voice played; unplayable voices and none are ignored.
void SoundKitPlaySample(uint8_t voice, Sample* sample);
// The voice now plays at 3579364 / period samples a second (0 is ignored);
// PlaySound pitches every effect with it.
void SoundKitSetPeriod(uint8_t voice, uint16_t period);

extern uint8_t SoundKitError;  // 1..5: the reason of the last failed load

// What a voice plays now (none when idle or the kit is stopped), for tests
// and tools that watch the kit.
struct SoundKitVoiceInfo {
  const Sample* Sound;
  uint16_t Period;
  uint8_t Volume;     // 0..64
  uint8_t Pan;        // 0 left, 0x40 centre, 0x80 right
  uint32_t Position;  // in sample bytes
};
SoundKitVoiceInfo SoundKitVoiceState(uint8_t voice);

// The kit stopped with no error recorded; the digest of what the program
// can see of it (started, voices, the last error; not the mixer, which
// runs on the audio device's clock).
void SoundKitStateReset();
void SoundKitStateDigest(StateDigest& digest);
