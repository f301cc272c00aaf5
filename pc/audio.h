// The host's audio output, for the sound kit. The mixer callback runs on
// the audio device's thread (SDL) or inside the headless host's virtual
// time; it fills interleaved signed 16-bit stereo frames.
#pragma once
#include <cstdint>

using AudioMixer = void (*)(int16_t* stereo, int frames);

// Opens the device at the given rate with about 20-25 ms of buffering; a
// device already open at that rate for that mixer stays as it is, without
// a gap. Returns false when there is no audio device.
bool AudioOpen(int rate, AudioMixer mixer);
// Closes the device (at the end of the program, or for a card that plays
// nothing).
void AudioClose();
// Held around changes of state that the mixer reads.
void AudioLock();
void AudioUnlock();
