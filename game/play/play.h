// One player's turn: levels played frame by frame until a life is lost or
// the player quits with Escape.
#pragma once
#include <cstdint>

// Plays the turn; returns with lives lowered after a lost life, or with
// quit set after Escape. Called by PlayGame for each player in turn.
void PlayTurn(uint8_t player, uint8_t& lives, uint8_t& level, int32_t& score, bool& quit);

// The caller's variables of the turn now playing, so the gameplay steps
// (a liberated berry, a caught gadget, Escape) change them in place.
// PlayTurn sets them; tests point them at their own variables.
extern uint8_t TurnPlayer;  // the player of the turn playing or last played
extern int32_t* TurnScore;
extern uint8_t* TurnLives;
extern bool* TurnQuit;

// Set by the nuclear bomb, the tired banana or the last berry; the level
// ends after the frame in which it is set.
extern bool LevelComplete;

// Power-on state of everything play keeps between frames, and its digest
// (the grids, the banana, the quib, berries, falling objects, gadgets,
// the turn).
class StateDigest;
void PlayStateReset();
void PlayStateDigest(StateDigest& digest);
// The turn's own part of it: the colour drift, speed-up and drawn score.
void PlayTurnStateReset();
void PlayTurnStateDigest(StateDigest& digest);
