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

bool SoundKitReadConfig(CardSettings& settings);
bool SoundKitInit(const CardSettings& settings);
void SoundKitDone();
void SoundKitPoll();
void SoundKitSetVoices(uint16_t count, uint8_t amplification);
void SoundKitSetMusicVolume(uint8_t volume);
Sample* SoundKitLoadWav(const std::string& name, uint32_t offset);
void SoundKitFreeSample(Sample* sample);
Module* SoundKitLoadModule(const std::string& name, uint32_t offset);
void SoundKitFreeModule(Module* module);
bool SoundKitPlayModule(Module* module);
void SoundKitStopModule();
void SoundKitPlaySample(uint8_t voice, Sample* sample);
void SoundKitSetPeriod(uint8_t voice, uint16_t period);

extern uint8_t SoundKitError;  // 1..5: the reason of the last failed load

// What a voice plays now (none when idle or the kit is stopped), for tests
// and tools that watch the kit.
struct SoundKitVoiceInfo {
  const Sample* Sound;
  uint16_t Period;
  uint8_t Volume;    // 0..64
  uint8_t Pan;       // 0 left, 0x40 centre, 0x80 right
  uint32_t Position; // in sample bytes
};
SoundKitVoiceInfo SoundKitVoiceState(uint8_t voice);

// The kit stopped with no error recorded; the digest of what the program
// can see of it (started, voices, the last error; not the mixer, which
// runs on the audio device's clock).
void SoundKitStateReset();
void SoundKitStateDigest(StateDigest& digest);
