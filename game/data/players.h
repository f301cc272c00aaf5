// The Player tables: players 1..8, index 0 unused.
#pragma once
#include <cstdint>

extern uint8_t PlayerLevel[9];
extern uint8_t PlayerLives[9];  // 1..253 in the game, 0 just lost the last, 255 out
extern uint8_t PlayerSpeed[9];
extern int32_t PlayerScore[9];
extern uint8_t GadgetSlots[9][9];  // [player][slot 1..8], slot 0 reads as 0
extern bool GadgetTaken[9][9];     // [player][kind 1..8]
extern bool FizzReady[9];
