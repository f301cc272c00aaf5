/*
 * Defines the table of falling objects, its count and animation phase.
 */
#include "game/play/falling.h"

#include <cstring>

FallingObject FallingObjects[FallingCapacity + 1];
uint8_t FallingCount = 0;
uint8_t FramePhase = 1;

void ClearFallingObjects() { std::memset(FallingObjects, 0, sizeof FallingObjects); }
