/*
 * Writes 8-bit palette pictures through libpng, with the DAC's colours widened to 8 bits.
 * WriteIndexedPng opens the file and leaves the rest to WritePngInto, which closes it on success
 * and failure alike.
 */
#include "shell/screenshot.h"

#include <png.h>

#include <cstdio>

#include "pc/machine.h"

bool WritePngInto(std::FILE* file, const uint8_t* pixels, int width, int height, const uint8_t dac[768],
                  int transparent) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports a later error by jumping back to this setjmp, so a failure in any call below
  // ends in this one clean-up.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  for (int i = 0; i < 256; ++i) {
    palette[i].red = DacTo8Bit(dac[i * 3]);
    palette[i].green = DacTo8Bit(dac[i * 3 + 1]);
    palette[i].blue = DacTo8Bit(dac[i * 3 + 2]);
  }
  png_set_PLTE(png, info, palette, 256);
  png_byte alpha[256];
  for (int i = 0; i < 256; ++i) alpha[i] = i == transparent ? 0 : 255;
  // Must come before png_write_info, which writes the palette and transparency ahead of the
  // pixels.
  if (transparent >= 0) png_set_tRNS(png, info, alpha, 256, nullptr);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, pixels + size_t(y) * size_t(width));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a full disk can still show up here.
  return std::fclose(file) == 0;
}

bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height, const uint8_t dac[768],
                     int transparent) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  return file != nullptr && WritePngInto(file, pixels, width, height, dac, transparent);
}
