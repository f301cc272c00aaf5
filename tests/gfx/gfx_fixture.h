// A headless PC in mode 13h, with helpers to build pictures and to look
// at the screen.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/image.h"
#include "tests/support/test_support.h"

class GfxTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A w x h picture whose pixel (col, row) is pixel(col, row).
template <class F>
ImageBuffer MakeImage(int w, int h, F pixel) {
  ImageBuffer image(w, h);
  uint8_t* bytes = image.Bytes.data();
  bytes[0] = uint8_t(w);
  bytes[1] = uint8_t(w >> 8);
  bytes[2] = uint8_t(h);
  bytes[3] = uint8_t(h >> 8);
  for (int row = 0; row < h; row++)
    for (int col = 0; col < w; col++) bytes[ImageHeaderSize + size_t(row) * size_t(w) + size_t(col)] = pixel(col, row);
  return image;
}

uint8_t& Screen(int x, int y);
std::vector<uint8_t> ScreenCopy();
void FillScreen(uint8_t colour);
// Fills the screen with a pattern that differs from pixel to pixel.
void PatternScreen();
