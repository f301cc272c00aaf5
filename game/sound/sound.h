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

// The game's effects, named after the sample each plays (its WAV file);
// the numbers are the DOS game's, and 13 and 14 play the rasp at other rates.
enum Effect : uint8_t {
  EffectBoing = 1,      // the quib off a wall; a hit that does not liberate
  EffectShot = 2,       // the quib launched; the laser fired
  EffectBanh = 3,       // the quib off the banana, pitched by the bend
  EffectOoh = 4,        // a berry liberated
  EffectSquish = 5,     // a falling berry burst by the quib
  EffectCaught = 6,     // a berry caught; the quib back on the banana
  EffectBonus = 7,      // a gadget caught
  EffectLife = 8,       // a life lost
  EffectRasp = 9,       // the fizz fired
  EffectReady = 10,     // a player's turn about to start
  EffectGameOver = 11,  // the game-over screen
  EffectGladness = 12,  // a level complete
  EffectRaspHigh = 13,  // a berry liberated by the fizz
  EffectRaspLow = 14,   // the fizz gone at the top
};

// The game's effects 1..14, each on the next of four voices (EffectBanh
// never twice running); param and flag pitch EffectBanh. Silent while
// SoundOn is off.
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
