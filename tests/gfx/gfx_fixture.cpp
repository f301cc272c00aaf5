/*
 * Starts and ends graphics around each test and reaches video memory directly, one byte a pixel,
 * row after row.
 */
#include "tests/gfx/gfx_fixture.h"

#include <cstring>

#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "pc/vga.h"

void GfxTest::SetUp() {
  HeadlessTest::SetUp();
  GfxInit(0);
}

void GfxTest::TearDown() {
  GfxDone();
  // A test may have set this global, and the next one expects the wide 1.
  SmallFontNarrowOne = false;
  HeadlessTest::TearDown();
}

uint8_t& Screen(int x, int y) { return VgaMemory()[y * ScreenWidth + x]; }

std::vector<uint8_t> ScreenCopy() {
  return std::vector<uint8_t>(VgaMemory(), VgaMemory() + ScreenWidth * ScreenHeight);
}

void FillScreen(uint8_t colour) { std::memset(VgaMemory(), colour, ScreenWidth * ScreenHeight); }

void PatternScreen() {
  // Values run from 1 to 251, so none is 0.
  for (int y = 0; y < ScreenHeight; y++)
    for (int x = 0; x < ScreenWidth; x++) Screen(x, y) = uint8_t(1 + (x * 7 + y * 13) % 251);
}
