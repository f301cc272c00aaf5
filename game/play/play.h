// One player's turn: levels played frame by frame until a life is lost or
// the player quits with Escape.
#pragma once
#include <cstdint>

void PlayTurn(uint8_t player, uint8_t& lives, uint8_t& level, int32_t& score, bool& quit);
