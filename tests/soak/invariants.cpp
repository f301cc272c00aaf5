/*
 * Compares the game's global state with a set of rules while a soak game runs and records breaches
 * as text; a breach does not stop the game. StartGame comes first and sets the values that later
 * scores and speeds are measured against, then Frame follows each retrace, and EndGame comes once
 * PlayGame has returned. Scores are compared at each of these later calls, the state of the
 * running level just in play frames. EndGame also reads the hall of fame back, which replaces the
 * copy in memory.
 */
#include "tests/soak/invariants.h"

#include <cmath>

#include "game/data/highscores.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/front/front.h"
#include "game/play/banana.h"
#include "game/play/berries.h"
#include "game/play/falling.h"
#include "game/play/gadgets.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "host/headless/headless.h"

// Enough to show what went wrong; the rest are only counted.
constexpr size_t FaultsKept = 20;

int CurrentPlayer() { return TurnPlayer; }

// Found and Count are not cleared, so faults add up over the games given to one checker. Entry 0
// is unused, since players count from 1.
void InvariantChecker::StartGame(uint8_t playerCount, uint8_t speed) {
  Players = playerCount;
  TopBandFrames = 0;
  Speed = speed;
  for (int p = 0; p <= 8; ++p) {
    LastScore[p] = 0;
    LastSpeed[p] = speed;
  }
}

// Count goes up before the limit is tested, so FaultCount gives the full number when Faults has
// stopped at 20. Player 0 means that no turn is running, and level and speed are then left out.
void InvariantChecker::Fault(const std::string& what) {
  ++Count;
  if (Found.size() >= FaultsKept) return;
  const int p = CurrentPlayer();
  Found.push_back(
      "retrace " + std::to_string(HeadlessRetraces()) + ", player " + std::to_string(p) +
      (p != 0 ? ", level " + std::to_string(PlayerLevel[p]) + ", speed " + std::to_string(PlayerSpeed[p]) : "") + ": " +
      what);
}

void InvariantChecker::Frame(bool playFrame) {
  CheckScores();
  if (playFrame) CheckPlayFrame();
}

// Scores and the players' own speeds only ever go up within a game.
void InvariantChecker::CheckScores() {
  for (int p = 1; p <= Players; ++p) {
    if (PlayerScore[p] < LastScore[p])
      Fault("score of player " + std::to_string(p) + " fell from " + std::to_string(LastScore[p]) + " to " +
            std::to_string(PlayerScore[p]));
    // Taken over even after a fault, so one fall is reported once: 500 to 300 gives a fault, and
    // 300 is the mark from then on.
    LastScore[p] = PlayerScore[p];
    if (PlayerSpeed[p] < LastSpeed[p])
      Fault("speed of player " + std::to_string(p) + " fell to " + std::to_string(PlayerSpeed[p]));
    LastSpeed[p] = PlayerSpeed[p];
  }
}

static std::string Number(double v) { return std::to_string(v); }

void InvariantChecker::CheckPlayFrame() {
  const int p = CurrentPlayer();
  if (p < 1 || p > Players) {
    Fault("a level runs for no player of the game");
    return;
  }
  // A frame that skipped its retrace (speed-up) can be followed by the
  // level end's first retrace: lives lowered, gadgets gone.
  const bool levelOver = LifeLost || LevelComplete;
  if (!levelOver && (PlayerLives[p] < 1 || PlayerLives[p] > 254))
    Fault("lives " + std::to_string(PlayerLives[p]) + " during play");
  if (PlayerLevel[p] < 1) Fault("level 0 during play");
  // A running level uses the player's own speed, and the quib's speed squared follows from it:
  // speed 3 gives 2 * 3 + 2 = 8.
  if (GameSpeed != PlayerSpeed[p] || QuibSpeedSq != 2 * GameSpeed + 2)
    Fault("speed " + std::to_string(GameSpeed) + " with quib speed squared " + std::to_string(QuibSpeedSq) +
          " for a player at speed " + std::to_string(PlayerSpeed[p]));
  if (BerriesLeft != CountBerries(LevelGrid))
    Fault("BerriesLeft " + std::to_string(BerriesLeft) + " but the grid holds " +
          std::to_string(CountBerries(LevelGrid)));

  // Needed as a check of its own, since comparisons with NaN are false and the range test below
  // would let one pass.
  if (!std::isfinite(QuibX) || !std::isfinite(QuibY) || !std::isfinite(QuibVX) || !std::isfinite(QuibVY))
    Fault("quib position or velocity not a number");
  // Above the screen by at most one frame's climb: the top band turns it.
  if (!LifeLost && (QuibX < 62 || QuibX > 311 || QuibY <= -8 || QuibY >= 193))
    Fault("quib at (" + Number(QuibX) + ", " + Number(QuibY) + ") outside the field");
  if (LifeLost && QuibY < 100) Fault("quib lost at (" + Number(QuibX) + ", " + Number(QuibY) + "), above the banana");
  // Every visit to the band along the top wall is over within a frame or two.
  TopBandFrames = !QuibOnBanana && !LifeLost && QuibY < 4 ? TopBandFrames + 1 : 0;
  // Tested with == so that a long stay is reported once; leaving the band sets the count back to
  // 0.
  if (TopBandFrames == 100) Fault("quib held in the band along the top wall for 100 frames, at y " + Number(QuibY));

  const int16_t widest = BananaStretched ? 236 : 279;
  if (BananaX < 60 || BananaX > widest) Fault("banana at x " + std::to_string(BananaX));
  if (BananaBend < 1 || BananaBend > 5) Fault("banana bend " + std::to_string(BananaBend));
  if (BananaBounce > 2) Fault("banana bounce " + std::to_string(BananaBounce));
  if (BananaStretched && BananaLaserLook) Fault("banana stretched and laser-armed at once");
  if (FramePhase < 1 || FramePhase > 3) Fault("frame phase " + std::to_string(FramePhase));
  if (LaserActive && (LaserY <= 2 || LaserY > 170)) Fault("laser shot at y " + std::to_string(LaserY));
  if (FizzActive && (FizzY < 2 || FizzY > 160)) Fault("fizz at y " + std::to_string(FizzY));

  CheckFalling();
  if (!levelOver) CheckGadgets(p);
}

void InvariantChecker::CheckFalling() {
  if (FallingCount > FallingCapacity) {
    Fault("FallingCount " + std::to_string(FallingCount));
    return;
  }
  for (int i = 1; i <= FallingCount; ++i) {
    const FallingObject& o = FallingObjects[i];
    const bool gadget = o.Kind >= 1 && o.Kind <= 8, berry = o.Kind >= 17 && o.Kind <= 26;
    // A burst of 4 to 10 belongs to berries alone: kind 20 with burst 5 is allowed, kind 3 with
    // burst 5 is a fault.
    const bool burstOk = o.Burst == 0 || (o.Burst >= 4 && o.Burst <= 10 && berry);
    if (o.X < 66 || o.X > 304 || o.Y < 0 || o.Y >= 170 || !(gadget || berry) || !burstOk)
      Fault("falling object " + std::to_string(i) + " of " + std::to_string(FallingCount) + ": x " +
            std::to_string(o.X) + ", y " + std::to_string(o.Y) + ", kind " + std::to_string(o.Kind) + ", burst " +
            std::to_string(o.Burst));
  }
  for (int i = FallingCount + 1; i <= FallingCapacity; ++i) {
    const FallingObject& o = FallingObjects[i];
    if (o.X != 0 || o.Y != 0 || o.Kind != 0 || o.Burst != 0)
      Fault("falling entry " + std::to_string(i) + " beyond the " + std::to_string(FallingCount) +
            " in flight not cleared");
  }
}

// The inventory: filled from slot 1 without gaps, only the kinds that are
// kept, each once and marked as taken.
void InvariantChecker::CheckGadgets(int p) {
  if (GadgetCount > 8 || SelectedSlot > GadgetCount) {
    Fault(std::to_string(GadgetCount) + " gadgets with slot " + std::to_string(SelectedSlot) + " selected");
    return;
  }
  bool seen[9] = {};
  for (int s = 1; s <= 8; ++s) {
    const uint8_t k = GadgetSlots[p][s];
    const bool kept = k == 1 || k == 2 || k == 4 || k == 6 || k == 7 || k == 8;
    // A filled slot is judged by the three conditions before the colon, a later one just by k !=
    // 0. With two gadgets, 8 and 4 pass if both are marked as taken, 8 and 8 fail at slot 2, and
    // slots 3 to 8 must hold 0. !kept comes first, so seen, which ends at 8, is not indexed by a
    // larger kind.
    if (s <= GadgetCount ? !kept || seen[k] || !GadgetTaken[p][k] : k != 0)
      Fault("slot " + std::to_string(s) + " of " + std::to_string(GadgetCount) + " holds kind " + std::to_string(k));
    if (kept) seen[k] = true;
  }
}

void InvariantChecker::EndGame() {
  CheckScores();
  if (StartLevel < 1 || StartLevel > 80) Fault("start level " + std::to_string(StartLevel));
  if (PlayerCount < 1 || PlayerCount > 8) Fault("player count " + std::to_string(PlayerCount));
  // Speed 8 is possible as a player's own speed during play, but not as the setting left after the
  // game.
  if (GameSpeed < 1 || GameSpeed > 7)
    Fault("game speed left at " + std::to_string(GameSpeed) + " after a game chosen at " + std::to_string(Speed));
  for (int p = 1; p <= 8; ++p)
    if (PlayerNames[p].size() > 8) Fault("name of player " + std::to_string(p) + " is " + PlayerNames[p]);
  // What the game wrote is what it holds.
  const std::vector<std::string> held(HighScores + 1, HighScores + 11);
  // Overwrites HighScores, so held had to be copied first; entry i is compared with held[i - 1].
  ReadHighScores();
  for (int i = 1; i <= 10; ++i)
    if (HighScores[i] != held[size_t(i - 1)])
      Fault("hall of fame entry " + std::to_string(i) + " read back as " + HighScores[i] + " for " +
            held[size_t(i - 1)]);
  for (int i = 1; i < 10; ++i)
    if (ScoreOf(HighScores[i]) < ScoreOf(HighScores[i + 1]))
      Fault("hall of fame out of order at entry " + std::to_string(i) + ": " + HighScores[i] + " above " +
            HighScores[i + 1]);
}
