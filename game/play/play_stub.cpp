// Provisional: replaced by the play loop.
#include "game/play/play.h"
void PlayTurn(uint8_t, uint8_t&, uint8_t&, int32_t&, bool& quit) { quit = true; }
