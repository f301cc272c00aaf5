/*
 * Remembers the last game's player count and hall-of-fame places, and builds the report from them
 * on request. Names, scores, levels and table entries are not copied: GameOutcome reads them as
 * they stand when it is called.
 */
#include "game/front/outcome.h"

#include "game/data/highscores.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/front/front.h"
#include "pc/level_set.h"

static uint8_t Players;
static uint8_t Places[11];

void OutcomeGameStarted(uint8_t playerCount) {
  Players = playerCount;
  for (uint8_t& place : Places) place = 0;
}

void OutcomeHallOfFameTaken(const uint8_t slots[11]) {
  for (int j = 1; j <= 10; ++j) Places[j] = slots[j];
}

DemoOutcome GameOutcome() {
  DemoOutcome outcome;
  outcome.Set = CurrentLevelSet.Name;
  for (int p = 1; p <= Players; ++p)
    outcome.Players.push_back(
        {PlayerNames[p], PlayerScore[p], PlayerLevel[p], PlayerLives[p] == 255 ? 0 : PlayerLives[p]});
  for (int j = 1; j <= 10; ++j) {
    // Places taken by nobody are skipped; "ann@1200" at place 3 is reported as 3, "ann", 1200.
    if (Places[j] == 0) continue;
    const std::string& entry = HighScores[j];
    outcome.HallOfFame.push_back({j, entry.substr(0, entry.find('@')), ScoreOf(entry)});
  }
  return outcome;
}

void OutcomeStateReset() { OutcomeGameStarted(0); }
