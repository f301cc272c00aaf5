// The game's grids: one saved grid per player and the live grid of play.
#pragma once
#include <cstdint>
#include "levels/levelfile.h"

extern Grid LevelGrid;
extern Grid PlayerGrids[9];  // players 1..8

// Loads the level into the player's saved grid and hides the gadgets.
// Called at the start of a game and when a player moves to another level.
void LoadLevel(uint8_t player, uint8_t level);
// Hides at most one gadget of each kind 1..8 in rows 0..6 of the player's
// grid; the last step of LoadLevel.
void PlaceGadgets(uint8_t player);
// At the start of a turn or level: reseeds the generator, copies the saved
// grid into LevelGrid, clears the falling objects and returns the number
// of countable berries.
uint16_t FetchPlayerGrid(uint8_t player);
// When a life is lost: LevelGrid back into the player's saved grid.
void StorePlayerGrid(uint8_t player);
