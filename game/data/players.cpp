/*
 * Storage for the per-player tables, zero from program start.
 */
#include "game/data/players.h"

uint8_t PlayerLevel[9];
uint8_t PlayerLives[9];
uint8_t PlayerSpeed[9];
int32_t PlayerScore[9];
uint8_t GadgetSlots[9][9];
bool GadgetTaken[9][9];
bool FizzReady[9];
