// The game's grids: one saved grid per player and the live grid of play.
#pragma once
#include <cstdint>
#include "levels/levelfile.h"

extern Grid LevelGrid;
extern Grid PlayerGrids[9];  // players 1..8

void LoadLevel(uint8_t player, uint8_t level);
void PlaceGadgets(uint8_t player);
uint16_t FetchPlayerGrid(uint8_t player);
void StorePlayerGrid(uint8_t player);
