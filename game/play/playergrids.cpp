#include "game/play/playergrids.h"

#include <cstring>

#include "game/play/falling.h"
#include "levels/random.h"

Grid LevelGrid;
Grid PlayerGrids[9];

void LoadLevel(uint8_t player, uint8_t level) {
  ReadLevel(level, PlayerGrids[player]);
  PlaceGadgets(player);
}

// Down the table from the top, the first kind whose threshold lies above
// the drawn weight and that is not yet placed is hidden.
struct GadgetChance {
  uint8_t Threshold;
  uint8_t Kind;
};
static const GadgetChance GadgetChances[8] = {
    {150, 1}, {120, 2}, {100, 6}, {75, 3}, {50, 7}, {25, 5}, {8, 8}, {4, 4},
};

void PlaceGadgets(uint8_t player) {
  bool placed[9] = {};  // by kind 1..8
  for (int iteration = 0; iteration < 256; ++iteration) {
    const uint16_t r = Random(200);
    if (r >= 50) continue;  // only when r / 200 < 0.25
    const uint16_t weight = Random(150);
    const uint16_t column = Random(GridColumns);
    const uint16_t row = Random(7);
    for (const GadgetChance& chance : GadgetChances) {
      if (chance.Threshold > weight && !placed[chance.Kind]) {
        PlayerGrids[player][column][row].Gadget = chance.Kind;
        placed[chance.Kind] = true;
        break;
      }
    }
  }
}

uint16_t FetchPlayerGrid(uint8_t player) {
  Randomize();
  std::memcpy(LevelGrid, PlayerGrids[player], sizeof LevelGrid);
  const uint16_t count = CountBerries(LevelGrid);
  ClearFallingObjects();
  return count;
}

void StorePlayerGrid(uint8_t player) { std::memcpy(PlayerGrids[player], LevelGrid, sizeof LevelGrid); }
