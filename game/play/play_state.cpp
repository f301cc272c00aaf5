// The play state in one place: its power-on values and its digest.
#include <cstring>

#include "game/play/banana.h"
#include "game/play/berries.h"
#include "game/play/falling.h"
#include "game/play/gadgets.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "pc/digest.h"

// After this the gameplay steps can't run yet: the turn pointers are null until PlayTurn or a test
// sets them, and HitCell and CatchGadget write through them.
void PlayStateReset() {
  std::memset(LevelGrid, 0, sizeof LevelGrid);
  std::memset(PlayerGrids, 0, sizeof PlayerGrids);
  BananaX = BananaPrevX = 0;
  BananaBend = 5;
  BananaStretched = BananaLaserLook = ControlsMirrored = false;
  BananaBounce = 0;
  QuibX = QuibY = QuibVX = QuibVY = QuibPrevX = QuibPrevY = 0;
  QuibOnBanana = LaunchLatch = true;
  // Equals 2 * 1 + 2, what StartLevelPlay computes for speed 1.
  QuibSpeedSq = 4;
  FramesSinceRebound = RapidRebounds = 0;
  FramesSinceBananaHit = BananaHitsSinceBerry = 0;
  LifeLost = false;
  BerriesLeft = 0;
  ClearFallingObjects();
  // ClearFallingObjects empties the entries only, so the count is reset separately.
  FallingCount = 0;
  FramePhase = 1;
  GadgetCount = SelectedSlot = 0;
  IconColumn = IconRow = 0;
  LaserActive = FizzActive = false;
  LaserX = FizzX = 0;
  LaserY = FizzY = 0;
  KeyRepeat = 0;
  TurnPlayer = 0;
  TurnScore = nullptr;
  TurnLives = nullptr;
  TurnQuit = nullptr;
  LevelComplete = false;
  // The colour drift and its companions are static in another file and are reached through this
  // call.
  PlayTurnStateReset();
}

void PlayStateDigest(StateDigest& digest) {
  digest.Add(LevelGrid, PlayerGrids);
  digest.Add(BananaX, BananaPrevX, BananaBend, BananaStretched, BananaLaserLook, ControlsMirrored, BananaBounce);
  digest.Add(QuibX, QuibY, QuibVX, QuibVY, QuibPrevX, QuibPrevY, QuibOnBanana, LaunchLatch, QuibSpeedSq);
  digest.Add(FramesSinceRebound, RapidRebounds, FramesSinceBananaHit, BananaHitsSinceBerry, LifeLost, BerriesLeft);
  // All 64 entries go in, not just the first FallingCount, so values left in a retired entry would
  // show in the digest.
  for (int i = 1; i <= FallingCapacity; ++i) {
    const FallingObject& f = FallingObjects[i];
    digest.Add(f.X, f.Y, f.Kind, f.Burst);
  }
  digest.Add(FallingCount, FramePhase, GadgetCount, SelectedSlot, IconColumn, IconRow);
  digest.Add(LaserActive, LaserX, LaserY, FizzActive, FizzX, FizzY, KeyRepeat, TurnPlayer, LevelComplete);
  // The values behind the turn pointers are added, not the addresses, which may differ from run to
  // run; a null pointer counts as 0.
  digest.Add(TurnScore != nullptr ? *TurnScore : 0, TurnLives != nullptr ? *TurnLives : 0);
  digest.Add(TurnQuit != nullptr && *TurnQuit);
  PlayTurnStateDigest(digest);
}
