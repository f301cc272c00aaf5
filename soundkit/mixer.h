// The four-voice mixer. It runs on the audio callback; callers on the main
// thread hold AudioLock around every call but MixOutput.
#pragma once
#include <cstdint>

#include "soundkit/records.h"
#include "soundkit/soundkit.h"

constexpr int MixerVoices = 4;
// Output beyond this share of full scale is bent smoothly into saturation.
constexpr float MixerSoftLimit = 0.75f;

// All voices idle, music volume 255, global volume 64, 4 voices at
// amplification 64.
void MixerReset(int outputRate);
int MixerRate();
void MixerSetGain(uint16_t voices, uint8_t amplification);
void MixerSetMusicVolume(uint8_t volume);
// The playing module's global volume, 0..64, over all its voices.
void MixerSetGlobalVolume(uint8_t volume);

// Starts 'sample' from 'offset' on the voice at its own period and volume,
// replacing (with a short fade) what the voice played.
void VoiceStart(int voice, const Sample* sample, uint32_t offset, bool music);
void VoiceSetPeriod(int voice, uint16_t period);
void VoiceSetRate(int voice, double rate);  // the music player's fine pitch
void VoiceSetVolume(int voice, uint8_t volume);
void VoiceSetPan(int voice, uint8_t pan);  // 0 left, 0x40 centre, 0x80 right
void VoiceCut(int voice);                  // silence, with a short fade
// Drops every reference to 'sample' at once, before it is released.
void MixerForget(const Sample* sample);

SoundKitVoiceInfo VoiceState(int voice);

// The audio callback: interleaved stereo frames at the output rate.
void MixOutput(int16_t* stereo, int frames);
