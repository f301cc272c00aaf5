/*
 * Holds a window title and icon in file-level state: the setters replace it and the getters return
 * references to it. The picture is enlarged and coloured once, when it is set.
 */
#include "shell/window.h"

#include "pc/machine.h"

static std::string Title = "Shooting Bramboberry";
static std::vector<uint32_t> Icon;
static int IconWidth, IconHeight;

void WindowSetTitle(const std::string& title) { Title = title; }

void WindowSetIcon(const uint8_t* indices, int width, int height, const uint8_t* palette, int scale) {
  IconWidth = width * scale;
  IconHeight = height * scale;
  Icon.assign(size_t(IconWidth) * size_t(IconHeight), 0);
  for (int y = 0; y < IconHeight; ++y) {
    for (int x = 0; x < IconWidth; ++x) {
      // Whole-number division repeats a source pixel 'scale' times each way: at width 16 and scale
      // 2, x = 5, y = 3 reads index 1 * 16 + 2 = 18.
      const uint8_t index = indices[(y / scale) * width + x / scale];
      // Index 0 keeps the 0 from assign, alpha included.
      if (index == 0) continue;
      const uint8_t* rgb = palette + 3 * index;
      Icon[size_t(y) * size_t(IconWidth) + size_t(x)] =
          0xFF000000u | uint32_t(DacTo8Bit(rgb[0])) << 16 | uint32_t(DacTo8Bit(rgb[1])) << 8 | DacTo8Bit(rgb[2]);
    }
  }
}

const std::string& WindowTitle() { return Title; }
const std::vector<uint32_t>& WindowIconPixels() { return Icon; }
int WindowIconWidth() { return IconWidth; }
int WindowIconHeight() { return IconHeight; }
