// Provisional: records nothing, plays nothing. Replaced by the sound layer.
#include "game/sound/sound.h"

bool EffectsLoaded = false;
bool MusicPlaying = false;
void (*PlaySoundObserver)(uint8_t, uint8_t, bool) = nullptr;

void PlaySound(uint8_t effect, uint8_t param, bool flag) {
  if (PlaySoundObserver) PlaySoundObserver(effect, param, flag);
}
void LoadEffects() {}
void FreeEffects() {}
void StartMusic() {}
void StopMusic() {}
