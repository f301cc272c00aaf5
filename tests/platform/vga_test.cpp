/*
 * Checks the emulated display from four sides: the DAC's stored values, the screen memory across
 * mode switches, the virtual clock that retraces drive, and the PNG written from screen memory and
 * DAC together. The picture test writes pixels and colours, saves the screen, and reads the file
 * back with libpng.
 */
#include <png.h>

#include <cstdio>

#include "host/headless/headless.h"
#include "pc/vga.h"
#include "tests/support/test_support.h"

using VgaTest = HeadlessTest;

TEST_F(VgaTest, DacKeepsValuesAsWritten) {
  // 64 and 255 need more than six bits and must still come back whole. For 255 the green written
  // is 0 and the blue 127.
  for (int v : {0, 1, 42, 63, 64, 255}) {
    VgaWriteDac(7, uint8_t(v), uint8_t(63 - (v & 63)), uint8_t(v / 2));
    uint8_t r, g, b;
    VgaReadDac(7, r, g, b);
    EXPECT_EQ(r, v);
    EXPECT_EQ(g, 63 - (v & 63));
    EXPECT_EQ(b, v / 2);
  }
}

TEST_F(VgaTest, ModeSwitchClearsTheScreen) {
  EXPECT_EQ(BiosGetVideoMode(), TextMode);
  VgaMemory()[123] = 9;
  BiosSetVideoMode(Mode13h);
  EXPECT_EQ(BiosGetVideoMode(), Mode13h);
  EXPECT_EQ(VgaMemory()[123], 0);
  BiosSetVideoMode(TextMode);
  EXPECT_EQ(BiosGetVideoMode(), TextMode);
}

TEST_F(VgaTest, EachRetraceIsOneFrameOfVirtualTime) {
  // One frame lasts about 14268.18 microseconds. A clock adding a rounded 14268 each time would
  // end 12,952 microseconds short.
  for (int i = 0; i < 70086; ++i) VgaWaitRetrace();
  EXPECT_EQ(HeadlessRetraces(), 70086u);
  // 70,086 frames at 70.086 Hz are exactly 1000 seconds: the schedule does not drift.
  EXPECT_EQ(HeadlessMicroseconds(), 1000000000u);
}

// Reads a PNG back as RGB triples.
static std::vector<uint8_t> ReadPngRgb(const std::string& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  // On failure the sizes stay as the caller set them, so its size checks stop the test before the
  // empty vector is indexed.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return rgb;
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
  width = int(image.width);
  height = int(image.height);
  return rgb;
}

TEST_F(VgaTest, SavedScreenShowsPixelsThroughTheDac) {
  BiosSetVideoMode(Mode13h);
  VgaWriteDac(5, 63, 32, 1);
  VgaWriteDac(6, 64 + 10, 0, 0);  // only the low six bits reach the picture
  VgaMemory()[0] = 5;
  VgaMemory()[319 + 199 * 320] = 6;
  ASSERT_TRUE(HeadlessSaveScreen("shot.png"));
  int width = 0, height = 0;
  const std::vector<uint8_t> rgb = ReadPngRgb("shot.png", width, height);
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 200);
  EXPECT_EQ(rgb[0], 255);
  EXPECT_EQ(rgb[1], 130);  // 32 << 2 | 32 >> 4
  EXPECT_EQ(rgb[2], 4);
  EXPECT_EQ(rgb[3 * 64000 - 3], 40);  // 10 << 2
  EXPECT_EQ(rgb[3], 0);
}
