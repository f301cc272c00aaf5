// What the last game achieved, for the report of a replayed demo: its
// players and the hall-of-fame places they took. Play never reads it, so
// it stays out of the state digest (the demos recorded before it keep
// their checkpoints).
#pragma once
#include <cstdint>

#include "pc/demo.h"

// A game begins with this many players (PlayGame).
void OutcomeGameStarted(uint8_t playerCount);
// The hall of fame took player slots[j] at place j, j 1..10, 0 for none
// (EnterHallOfFame).
void OutcomeHallOfFameTaken(const uint8_t slots[11]);
// The last game's players (lives 0 when out) and places (DemoProgramOutcome).
DemoOutcome GameOutcome();
// No game played yet (GameStateReset).
void OutcomeStateReset();
