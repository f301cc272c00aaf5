// The sound card in a browser: a Web Audio context at the kit's rate,
// whose processing node pulls blocks from the mixer on the page's thread.
// The program only runs while the page waits for it, so the mixer and the
// game never run at the same time and the lock has nothing to do.
#include <emscripten.h>

#include "pc/audio.h"
#include "pc/pause.h"

static AudioMixer Mixer;
static int Rate;
static int16_t Block[2 * 4096];

EM_JS(int, WebAudioOpen, (int rate), { return WebHost.audioOpen(rate); });
EM_JS(void, WebAudioClose, (), { WebHost.audioClose(); });

// Called by the page for each block it plays: 'frames' stereo frames, at
// most 4096, mixed into the block whose address is returned.
extern "C" EMSCRIPTEN_KEEPALIVE int16_t* WebAudioMix(int frames) {
  if (Mixer == nullptr || frames <= 0 || frames > 4096) return nullptr;
  if (MachinePaused()) {  // the music is held where it was
    for (int i = 0; i < 2 * frames; ++i) Block[i] = 0;
    return Block;
  }
  Mixer(Block, frames);
  return Block;
}

bool AudioOpen(int rate, AudioMixer mixer) {
  if (Mixer == mixer && Rate == rate) return true;
  if (Mixer != nullptr) AudioClose();
  if (!WebAudioOpen(rate)) return false;
  Mixer = mixer;
  Rate = rate;
  return true;
}

void AudioClose() {
  if (Mixer == nullptr) return;
  WebAudioClose();
  Mixer = nullptr;
}

void AudioLock() {}
void AudioUnlock() {}
