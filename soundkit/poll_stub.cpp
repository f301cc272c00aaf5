// Provisional: replaced by the sound kit.
#include "soundkit/soundkit.h"
void SoundKitPoll() {}
