// How the desktop shows a program's window: the words in its title bar and
// its icon. Set before mode 13h opens the window; a program that sets
// nothing gets the game's title and no icon.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

void WindowSetTitle(const std::string& title);
// The icon from a picture of palette indices (index 0 transparent) and a
// palette of 6-bit DAC values, drawn 'scale' times as large.
void WindowSetIcon(const uint8_t* indices, int width, int height, const uint8_t* palette, int scale);

const std::string& WindowTitle();
// The icon as 32-bit ARGB pixels, row by row; empty when there is none.
const std::vector<uint32_t>& WindowIconPixels();
int WindowIconWidth();
int WindowIconHeight();
