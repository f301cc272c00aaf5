// The game's sound layer over the sound kit: effects by number, the
// title music.
#pragma once
#include <cstdint>

struct Sample;

extern bool EffectsLoaded;
extern bool MusicPlaying;
extern Sample* EffectSamples[13];  // slots 1..12; none where a file failed to load
extern uint8_t NextVoice;          // 0..3: the voice of the next effect
extern uint8_t LastEffect;

void PlaySound(uint8_t effect, uint8_t param = 0, bool flag = false);
void LoadEffects();
void FreeEffects();
void StartMusic();
void StopMusic();

// Tests watch what the game asks for: called on every PlaySound, first thing.
extern void (*PlaySoundObserver)(uint8_t effect, uint8_t param, bool flag);

// Effects freed and music stopped; the digest of the sound layer's state.
class StateDigest;
void SoundStateReset();
void SoundStateDigest(StateDigest& digest);
