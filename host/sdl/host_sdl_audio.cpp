// The sound card: an SDL audio device whose callback runs the mixer.
#include <SDL.h>

#include <cstring>

#include "pc/audio.h"
#include "pc/pause.h"

static SDL_AudioDeviceID Device;
static AudioMixer Mixer;
static int Rate;

// While the PC stands still the music is held where it was.
static void Callback(void*, Uint8* stream, int length) {
  if (MachinePaused()) {
    std::memset(stream, 0, size_t(length));
    return;
  }
  Mixer(reinterpret_cast<int16_t*>(stream), length / 4);
}

bool AudioOpen(int rate, AudioMixer mixer) {
  if (Device != 0 && rate == Rate && mixer == Mixer) return true;
  if (Device != 0) AudioClose();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mixer = mixer;
  Rate = rate;
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = Callback;
  Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (Device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(Device, 0);
  return true;
}

void AudioClose() {
  if (Device == 0) return;
  SDL_CloseAudioDevice(Device);
  Device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioLock() {
  if (Device != 0) SDL_LockAudioDevice(Device);
}

void AudioUnlock() {
  if (Device != 0) SDL_UnlockAudioDevice(Device);
}
