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

// The game's effects 1..14, each on the next of four voices (3 never
// twice running); param and flag pitch 3. Silent while SoundOn is off.
void PlaySound(uint8_t effect, uint8_t param = 0, bool flag = false);
// As the title closes: starts the kit and loads the twelve WAV files (one
// that fails stays silent); a missing SOUND.CFG or failed start is told.
void LoadEffects();
// Releases the effects and stops the kit: at the end of a game, on Escape
// in play and at exit. Nothing when they are not loaded.
void FreeEffects();
// As the title opens (and when the options turn sound on): starts the kit
// and plays BRAMBO.DSM, telling why when it cannot; not while SoundOn is off.
void StartMusic();
// As the title closes (and when the options turn sound off): the music
// stops and the kit with it.
void StopMusic();

// Tests watch what the game asks for: called on every PlaySound, first thing.
extern void (*PlaySoundObserver)(uint8_t effect, uint8_t param, bool flag);

// Effects freed, music stopped, NextVoice and LastEffect 0; and the digest
// of the sound layer's state.
class StateDigest;
void SoundStateReset();
void SoundStateDigest(StateDigest& digest);
