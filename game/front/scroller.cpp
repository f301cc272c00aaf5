/*
 * Feeds the text, one glyph column at a time, through a ring of 110 columns that is drawn as large
 * dots. In each pass the caller fills the column at the head, draws the band and then advances the
 * head, in that order. The band leaves out the head column itself, so a new column first shows at
 * the right edge one pass later and moves left by two pixels a pass.
 */
#include "game/front/scroller.h"

#include <cstdlib>

#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "pc/demo.h"
#include "pc/digest.h"
#include "soundkit/soundkit.h"

const char* const ScrollerText[11] = {
    "",
    " P - PLAY, O - OPTIONS, G - HELP ... QVX PRESENTS THE FIFTH ",
    "SHOOTING QUIBBERY: SHOOTING BRAMBOBERRY ... HI, BERRY FANS! ",
    "P - PLAY ... H - HISCORES ... G - GAMEPLAN ... O - OPTIONS  ",
    "... PROGRAMMING BY THE BRAMBOBERRY RE-CREATION TEAM ...     ",
    "ARTWORK AND PICTURES BY THE BRAMBOBERRY RE-CREATION TEAM ...",
    "ALL 80 LEVELS BUILT BY THE BRAMBOBERRY RE-CREATION TEAM ... ",
    "SOUND AND MUSIC BY THE BRAMBOBERRY RE-CREATION TEAM ...     ",
    "WRITTEN ANEW FOR THE LINUX DESKTOP, EVERY PIXEL OUR OWN ... ",
    "THANKS FOR BENDING YOUR BANANA FOR THE BERRIES ...          ",
    "GOOD LUCK, AND HAPPY LIBERATING!                           "
    "\x9C",
};

// Rules 3 name the keys of our own screens after the menu's, and the
// programming credit joins the next line's.
static const char* const ScrollerOwnKeysLine = "... C - CONTROLS ... L - LEVEL SETS ...        PROGRAMMING, ";

const char* ScrollerLine(int line) { return line == 4 && RulesVersion >= 3 ? ScrollerOwnKeysLine : ScrollerText[line]; }

// min(c div 2, 10, (109 - c) div 2): up the side, 70 columns flat, down.
const uint8_t ScrollerWave[ScrollerColumns] = {
    0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10, 10, 10, 10, 10, 10, 10,
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
    10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
    10, 10, 10, 10, 10, 10, 9,  9,  8,  8,  7,  7,  6,  6,  5,  5,  4,  4,  3,  3,  2,  2,  1,  1,  0,  0,
};

static int Position;  // p
static int Column;    // q
static uint8_t Ring[ScrollerColumns][8];
static int Head;

char ScrollerCharacter(int p) { return ScrollerLine(p / ScrollerLineLength + 1)[p % ScrollerLineLength]; }

void ResetScroller() {
  Position = 1;
  Column = 0;
  for (auto& column : Ring)
    for (uint8_t& dot : column) dot = 0;
  Head = 0;
}

void NextScrollerColumn() {
  Column++;
  // Entry 0 of a glyph is its width and its columns follow from 1, so going past the width moves
  // on to the next character.
  if (Column > BigFont[BigGlyphIndex(ScrollerCharacter(Position))][0]) {
    Column = 1;
    Position++;
    // The marker is looked for one place ahead, so it is never drawn itself.
    if (ScrollerCharacter(Position + 1) == ScrollerEndMarker) Position = 1;
  }
  const uint8_t mask = BigFont[BigGlyphIndex(ScrollerCharacter(Position))][Column];
  // Bit r lights row r. The colour rises away from row 3: 162 there, 168 in row 0 and 170 in row
  // 7.
  for (int r = 0; r <= 7; ++r) Ring[Head][r] = (mask >> r & 1) ? uint8_t(162 + 2 * std::abs(3 - r)) : 0;
}

void DrawScrollerBand() {
  for (int r = 0; r <= 7; ++r) {
    for (int c = 1; c <= 109; ++c)
      PutPixel(int16_t(50 + 2 * c), int16_t(173 + ScrollerWave[c] + 2 * r), Ring[(c + Head) % ScrollerColumns][r]);
    SoundKitPoll();
  }
}

void AdvanceScrollerHead() { Head = (Head + 1) % ScrollerColumns; }

void ScrollerStateDigest(StateDigest& digest) { digest.Add(Position, Column, Ring, Head); }
