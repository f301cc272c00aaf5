// The two bitmap fonts: the large dot-matrix font and the small font.
#pragma once
#include <cstdint>
#include <string>

extern const uint8_t BigFont[49][14];

void DrawText(int16_t x, uint8_t y, const std::string& s, uint8_t colour);
void DrawBigGlyph(int16_t x, uint8_t y, char ch, uint8_t colour);
uint8_t BigGlyphIndex(char ch);

void DrawSmallText(int16_t x, uint8_t y, const std::string& s);
void DrawSmallTextCentred(uint8_t y, const std::string& s);
void DrawSmallTextRight(int16_t xRight, uint8_t y, const std::string& s);
uint8_t SmallTextCentreX(const std::string& s);
uint8_t SmallTextRightX(int16_t xRight, const std::string& s);
uint8_t SmallGlyphIndex(char ch);

// The level editor's variant of "1": advance 2, drawn at the pen. Set by
// the editor at start-up; the game leaves it false.
extern bool SmallFontNarrowOne;
