/*
 * Resets and digests the game's modules through one call each, and gives the demo code its digest,
 * outcome and settings file. The level-set screen and the outcome are reset but not digested, so
 * they cannot change a checkpoint.
 */
#include "game/gamestate.h"

#include <cstring>

#include "game/data/data_state.h"
#include "game/data/settings.h"
#include "game/front/front.h"
#include "game/front/outcome.h"
#include "game/play/play.h"
#include "game/sound/sound.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/timer.h"
#include "pc/demo.h"
#include "pc/digest.h"
#include "soundkit/soundkit.h"

void GameStateReset() {
  SoundStateReset();
  SoundKitStateReset();
  TimerStateReset();
  KeyboardStateReset();
  MouseStateReset();
  GfxStateReset();
  // The palette and the font flag are handled directly, here and in the digest; state added to one
  // function usually belongs in the other.
  std::memset(GamePalette, 0, sizeof GamePalette);
  SmallFontNarrowOne = false;
  DataStateReset();
  PlayStateReset();
  TitleStateReset();
  LevelSetScreenStateReset();
  OutcomeStateReset();
}

void GameStateDigest(StateDigest& digest) {
  SoundStateDigest(digest);
  SoundKitStateDigest(digest);
  TimerStateDigest(digest);
  KeyboardStateDigest(digest);
  MouseStateDigest(digest);
  GfxStateDigest(digest);
  digest.Add(GamePalette, SmallFontNarrowOne);
  DataStateDigest(digest);
  PlayStateDigest(digest);
  TitleStateDigest(digest);
}

void GameDemoSetUp() {
  DemoDigestProgramState = GameStateDigest;
  DemoProgramOutcome = GameOutcome;
  DemoSettingsFile = SettingsFileName;
}
