// The title screen's scrolling band of large dot-matrix text along the
// bottom, bent into a shallow trough.
#pragma once
#include <cstdint>

constexpr int ScrollerLineLength = 60;
constexpr char ScrollerEndMarker = '\x9C';
constexpr int ScrollerColumns = 110;

// Lines 1..10 of 60 characters, read as one band of 600; the end marker
// is the 60th character of line 10.
extern const char* const ScrollerText[11];
// Line 1..10 as the rules in force show it (rules 3 changed line 4).
const char* ScrollerLine(int line);
// The vertical offset of each band column.
extern const uint8_t ScrollerWave[ScrollerColumns];

// Character p of the band, p counted from 0.
char ScrollerCharacter(int p);

// Position 1, column 0, a black ring with its head at 0.
void ResetScroller();
class StateDigest;
void ScrollerStateDigest(StateDigest& digest);
// Step 8 of a title pass: the next glyph column into the ring's head.
void NextScrollerColumn();
// Step 10: all 872 pixels of the band, polling the sound kit after each row.
void DrawScrollerBand();
// Step 11.
void AdvanceScrollerHead();
