// The status panel, the play-field border and the blocky digits.
#pragma once
#include <cstdint>

// The whole play screen at level start, drawn while the palette is black.
void DrawPanel(uint8_t level, uint8_t lives, uint8_t player, int32_t score);
void DrawBorder();
void DrawDigit(uint8_t x, int16_t y, uint8_t digit);
// x is where the last digit ends; the score (y 47) and lives (y 77) rows
// are wiped with their saved strips first.
void DrawNumber(uint8_t x, int16_t y, int32_t value);
void DrawLevelNumber(uint8_t x, int16_t y, uint8_t value);
// The level is over: the two saved strips go.
void ReleasePanelStrips();
