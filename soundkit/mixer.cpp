/*
 * Turns the playing samples into 16-bit stereo. MixOutput asks the player how many frames may pass
 * before the next tick, and MixFrames adds voices and fading tails in float blocks, applies the
 * master gain and clips once at the end. The voice functions change just the state that the next
 * block reads; MixVoice ramps the gains towards it, so changes of volume and pan do not click.
 * Until MixerReset or MixerSetGain sets a master gain, the output is silent.
 */
#include "soundkit/mixer.h"

#include <algorithm>
#include <cmath>

#include "soundkit/player.h"

namespace {

// A null Sound marks the voice idle; the other fields keep their last values.
struct Voice {
  const Sample* Sound = nullptr;
  double Position = 0;  // in sample frames
  double Rate = 0;      // sample frames per second
  uint16_t Period = 0;
  uint8_t Volume = 0;
  uint8_t Pan = 0x40;
  bool Music = false;
  float GainLeft = 0, GainRight = 0;  // as heard now; they ramp to the target
};

}  // namespace

static Voice Voices[MixerVoices];
// A replaced or cut sound fades out here instead of stopping dead.
static Voice Tails[MixerVoices];
static int OutputRate = 44100;
static float RampStep = 1;  // gain change per output frame: a full swing in 2 ms
static float MasterGain = 0;
static uint8_t MusicVolume = 255;
static uint8_t GlobalVolume = 64;

void MixerReset(int outputRate) {
  OutputRate = outputRate;
  RampStep = 500.0f / float(outputRate);
  // Sounds stop here without a fade, and pan returns to the centre.
  for (int v = 0; v < MixerVoices; v++) Voices[v] = Tails[v] = Voice();
  MusicVolume = 255;
  GlobalVolume = 64;
  MixerSetGain(4, 64);
}

int MixerRate() { return OutputRate; }

// Amplification 64 lets four full voices just reach full scale.
void MixerSetGain(uint16_t voices, uint8_t amplification) {
  // At least 1, so a count of 0 cannot divide by zero below.
  int count = std::clamp<int>(voices, 1, MixerVoices);
  MasterGain = float(amplification) / (64.0f * float(count) * 128.0f);
}

void MixerSetMusicVolume(uint8_t volume) { MusicVolume = volume; }
void MixerSetGlobalVolume(uint8_t volume) { GlobalVolume = std::min<uint8_t>(volume, 64); }

static void FadeOut(int voice) {
  // The tail takes over position and gains, so the old sound goes on from what was heard and ramps
  // down. An idle voice leaves a running tail alone.
  if (Voices[voice].Sound) Tails[voice] = Voices[voice];
  Voices[voice].Sound = nullptr;
}

void VoiceStart(int voice, const Sample* sample, uint32_t offset, bool music) {
  // Must come first: it copies the old state that the lines below overwrite. Pan is not set here,
  // so it carries over to the new sound.
  FadeOut(voice);
  Voice& v = Voices[voice];
  v.Position = offset;
  v.Period = sample->Period;
  v.Rate = sample->Period ? double(PeriodClock) / sample->Period : 0;
  v.Volume = sample->Volume;
  v.Music = music;
  v.GainLeft = v.GainRight = 0;
  // An offset at or past the end leaves the voice idle.
  v.Sound = offset < sample->Length ? sample : nullptr;
}

void VoiceSetPeriod(int voice, uint16_t period) {
  if (period == 0) return;
  Voices[voice].Period = period;
  Voices[voice].Rate = double(PeriodClock) / period;
}

void VoiceSetRate(int voice, double rate) {
  Voices[voice].Rate = rate;
  // VoiceState reports this rounded period; mixing uses the exact Rate.
  Voices[voice].Period = uint16_t(std::min(65535.0, std::round(PeriodClock / rate)));
}

void VoiceSetVolume(int voice, uint8_t volume) { Voices[voice].Volume = std::min<uint8_t>(volume, 64); }
void VoiceSetPan(int voice, uint8_t pan) { Voices[voice].Pan = std::min<uint8_t>(pan, 0x80); }
void VoiceCut(int voice) { FadeOut(voice); }

void MixerForget(const Sample* sample) {
  for (int v = 0; v < MixerVoices; v++) {
    if (Voices[v].Sound == sample) Voices[v].Sound = nullptr;
    // A fading tail still reads the sample's data, so it must let go too.
    if (Tails[v].Sound == sample) Tails[v].Sound = nullptr;
  }
}

SoundKitVoiceInfo VoiceState(int voice) {
  const Voice& v = Voices[voice];
  return {v.Sound, v.Period, v.Volume, v.Pan, uint32_t(v.Position)};
}

static float Approach(float now, float target) {
  // Stops exactly on the target, which lets MixVoice detect a finished fade with == 0.
  if (now < target) return std::min(target, now + RampStep);
  return std::max(target, now - RampStep);
}

// Linear interpolation between neighbours; past the end of a sample that
// does not loop it reads silence.
static float SampleAt(const Sample& s, uint32_t i, float fraction) {
  bool loops = s.Flags & SampleLoops;
  uint32_t next = i + 1;
  // The last frame of a loop blends towards its first one.
  if (loops && next >= s.LoopEnd) next = s.LoopStart;
  float a = s.Data[i];
  float b = next < s.Length ? s.Data[next] : 0.0f;
  return a + (b - a) * fraction;
}

// Adds 'frames' of the voice into the float buffer; 'fading' voices ramp to
// silence and end there.
static void MixVoice(Voice& v, float* out, int frames, bool fading) {
  const Sample& s = *v.Sound;
  // An empty loop counts as none: the wrap below would subtract 0 for ever.
  bool loops = (s.Flags & SampleLoops) && s.LoopEnd > s.LoopStart;
  float targetLeft = 0, targetRight = 0;
  if (!fading) {
    float level = v.Volume / 64.0f * (v.Music ? MusicVolume / 255.0f * GlobalVolume / 64.0f : 1.0f);
    // The centre gives both sides full gain; a pan of 0x20 gives left 1 and right 0.5.
    targetLeft = level * std::min(1.0f, (0x80 - v.Pan) / 64.0f);
    targetRight = level * std::min(1.0f, v.Pan / 64.0f);
  }
  // Sample frames per output frame: a rate of 22050 at 44100 output steps by 0.5.
  double step = v.Rate / OutputRate;
  for (int f = 0; f < frames; f++) {
    uint32_t i = uint32_t(v.Position);
    float x = SampleAt(s, i, float(v.Position - i));
    v.GainLeft = Approach(v.GainLeft, targetLeft);
    v.GainRight = Approach(v.GainRight, targetRight);
    out[2 * f] += x * v.GainLeft;
    out[2 * f + 1] += x * v.GainRight;
    v.Position += step;
    if (loops) {
      while (v.Position >= s.LoopEnd) v.Position -= s.LoopEnd - s.LoopStart;
    } else if (v.Position >= s.Length) {
      v.Sound = nullptr;
      return;
    }
    if (fading && v.GainLeft == 0 && v.GainRight == 0) {
      v.Sound = nullptr;
      return;
    }
  }
}

// Linear up to 3/4 of full scale, then a smooth knee into saturation.
static int16_t SoftClip(float x) {
  float magnitude = std::fabs(x);
  constexpr float knee = 1 - MixerSoftLimit;
  // The knee is 0.25 wide: a magnitude of 1 becomes 0.75 + 0.25 * tanh(1), about 0.94, so the
  // result cannot pass full scale.
  if (magnitude > MixerSoftLimit) magnitude = MixerSoftLimit + knee * std::tanh((magnitude - MixerSoftLimit) / knee);
  return int16_t(std::lround(std::copysign(magnitude, x) * 32767.0f));
}

static void MixFrames(int16_t* stereo, int frames) {
  constexpr int Block = 256;
  float buffer[2 * Block];
  while (frames > 0) {
    int n = std::min(frames, Block);
    std::fill(buffer, buffer + 2 * n, 0.0f);
    for (int v = 0; v < MixerVoices; v++) {
      // Tail and new sound are added together, which cross-fades them.
      if (Tails[v].Sound) MixVoice(Tails[v], buffer, n, true);
      if (Voices[v].Sound) MixVoice(Voices[v], buffer, n, false);
    }
    for (int i = 0; i < 2 * n; i++) stereo[i] = SoftClip(buffer[i] * MasterGain);
    stereo += 2 * n;
    frames -= n;
  }
}

void MixOutput(int16_t* stereo, int frames) {
  while (frames > 0) {
    // Splitting the buffer where ticks fall puts a note on its exact frame instead of the start of
    // the next buffer.
    int n = PlayerNextTick(frames);
    MixFrames(stereo, n);
    stereo += 2 * n;
    frames -= n;
  }
}
