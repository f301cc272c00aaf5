// The two bitmap fonts: the large dot-matrix font and the small font.
#pragma once
#include <cstdint>
#include <string>

extern const uint8_t BigFont[49][14];

// Draws s in the large font from (x, y), each glyph advancing 2n + 2; dot
// row k takes colour + 2k - 4. The game's headings, names and messages.
void DrawText(int16_t x, uint8_t y, const std::string& s, uint8_t colour);
// One large glyph's dots at (x, y), two pixels apart; the pixels between
// them are left as they were.
void DrawBigGlyph(int16_t x, uint8_t y, char ch, uint8_t colour);
// The glyph of ch, upper-cased, in BigFont (0..48); characters the font
// lacks read as the space, 0. The title's scroller reads BigFont with it.
uint8_t BigGlyphIndex(char ch);

// Draws the first 80 characters of s in the small font from (x, y), every
// glyph's picture opaque: the tables, menus and running text of both programs.
void DrawSmallText(int16_t x, uint8_t y, const std::string& s);
// DrawSmallText at SmallTextCentreX of s.
void DrawSmallTextCentred(uint8_t y, const std::string& s);
// DrawSmallText at SmallTextRightX, so that s ends at xRight.
void DrawSmallTextRight(int16_t xRight, uint8_t y, const std::string& s);
// 160 less half the small-font width of the whole of s, kept to 8 bits; the
// width counts "." and "," as 4, one less than they advance when drawn.
uint8_t SmallTextCentreX(const std::string& s);
// xRight less the small-font width of the whole of s, kept to 8 bits.
uint8_t SmallTextRightX(int16_t xRight, const std::string& s);
// The glyph of ch, upper-cased: 1..36 for A..Z and 0..9, else 37, the
// space (a blank advance of 4); DrawSmallText draws ".", "," and "-" itself.
uint8_t SmallGlyphIndex(char ch);

// The level editor's variant of "1": advance 2, drawn at the pen. Set by
// the editor at start-up; the game leaves it false.
extern bool SmallFontNarrowOne;
