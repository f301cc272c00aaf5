// The drawing module: everything lands in the 320x200 frame buffer, one
// byte per pixel, row y starting at y * 320.
#include "gfx/gfx.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "pc/digest.h"
#include "pc/dos.h"
#include "pc/vga.h"

constexpr int ScreenBytes = ScreenWidth * ScreenHeight;
constexpr size_t PageBytes = 65520;
constexpr uint8_t KeyColour = 0;

static uint8_t SavedMode;
static uint8_t* PageTable[6];
static uint8_t PageCount;
static uint8_t* DrawBase = VgaMemory();

static int LeaveGraphicsAtExit(int code) {
  GfxDone();
  return code;
}

void GfxInit(uint8_t pageCount) {
  if (pageCount > 5) pageCount = 5;
  PageTable[0] = VgaMemory();
  DrawBase = PageTable[0];
  for (int i = 1; i <= pageCount; i++) PageTable[i] = static_cast<uint8_t*>(std::malloc(PageBytes));
  PageCount = pageCount;
  SavedMode = BiosGetVideoMode();
  DosAtExit(LeaveGraphicsAtExit);
  BiosSetVideoMode(Mode13h);
}

void GfxDone() {
  for (int i = 1; i <= PageCount; i++) {
    std::free(PageTable[i]);
    PageTable[i] = nullptr;
  }
  PageCount = 0;
  BiosSetVideoMode(SavedMode);
}

void WaitRetrace() { VgaWaitRetrace(); }

void SetRGB(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) { VgaWriteDac(index, red, green, blue); }

void ReadRGB(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) { VgaReadDac(index, red, green, blue); }

// The unclipped operations trust their callers to stay on the screen. A
// faulty caller must still not write past the frame buffer, so a byte
// whose address y * 320 + x falls outside it is dropped (and reads as 0);
// on the screen nothing changes, and x beyond a row's end runs into the
// next row as the address arithmetic always did.
static int Offset(int x, int y) { return y * ScreenWidth + x; }

static void FillRow(int x, int y, int length, uint8_t colour) {
  int start = Offset(x, y);
  int end = start + length;
  if (start < 0) start = 0;
  if (end > ScreenBytes) end = ScreenBytes;
  if (start < end) std::memset(DrawBase + start, colour, size_t(end - start));
}

void PutPixel(int16_t x, int16_t y, uint8_t colour) {
  const int offset = Offset(x, y);
  if (offset >= 0 && offset < ScreenBytes) DrawBase[offset] = colour;
}

uint8_t GetPixel(int16_t x, int16_t y) {
  const int offset = Offset(x, y);
  return offset >= 0 && offset < ScreenBytes ? DrawBase[offset] : 0;
}

void HLine(int16_t x, int16_t y, int16_t length, uint8_t colour) { FillRow(x, y, length, colour); }

void FillBox(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t colour) {
  for (int row = 0; row < height; row++) FillRow(x, y + row, width, colour);
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = std::abs(y2 - y1);
  const int rowStep = y2 >= y1 ? 1 : -1;
  int x = x1, y = y1, e = 0;
  if (dx > dy) {
    for (int i = 0; i < dx; i++) {
      PutPixel(int16_t(x), int16_t(y), colour);
      e += dy;
      if (e > dx) {
        e -= dx;
        y += rowStep;
      }
      x++;
    }
  } else {
    for (int i = 0; i < dy; i++) {
      PutPixel(int16_t(x), int16_t(y), colour);
      e += dx;
      if (e > 0) {
        e -= dy;
        x++;
      }
      y += rowStep;
    }
  }
}

// The part of a w x h picture at (x, y) that lies on the screen: its
// top-left corner on the screen, its size and where it starts in the
// pixel data. Sums are formed in int, so no 16-bit overflow.
struct Clip {
  int X, Y, Width, Height, Start;
};

static bool ClipToScreen(int x, int y, int w, int h, Clip& c) {
  if (!(x < ScreenWidth && y < ScreenHeight && x + w > 0 && y + h > 0)) return false;
  c = {x, y, w, h, 0};
  if (c.X < 0) {
    c.Width = w + c.X;
    c.Start -= c.X;
    c.X = 0;
  }
  if (c.X + c.Width > ScreenWidth) c.Width = ScreenWidth - c.X;
  if (c.Y < 0) {
    c.Height = h + c.Y;
    c.Start += -c.Y * w;
    c.Y = 0;
  }
  if (c.Y + c.Height > ScreenHeight) c.Height = ScreenHeight - c.Y;
  return c.Width > 0 && c.Height > 0;
}

void PutImage(int16_t x, int16_t y, const Image* image) {
  const int w = ImageWidth(image), h = ImageHeight(image);
  Clip c;
  if (!ClipToScreen(x, y, w, h, c)) return;
  const uint8_t* source = ImagePixels(image) + c.Start;
  for (int row = 0; row < c.Height; row++, source += w)
    std::memcpy(DrawBase + Offset(c.X, c.Y + row), source, size_t(c.Width));
}

void PutImageKeyed(int16_t x, int16_t y, const Image* image) {
  const int w = ImageWidth(image), h = ImageHeight(image);
  Clip c;
  if (!ClipToScreen(x, y, w, h, c)) return;
  const uint8_t* source = ImagePixels(image) + c.Start;
  for (int row = 0; row < c.Height; row++, source += w) {
    uint8_t* target = DrawBase + Offset(c.X, c.Y + row);
    for (int i = 0; i < c.Width; i++)
      if (source[i] != KeyColour) target[i] = source[i];
  }
}

void GetImage(int16_t x, int16_t y, int16_t width, int16_t height, Image* image) {
  uint8_t* header = ImageBytes(image);
  header[0] = uint8_t(width);
  header[1] = uint8_t(uint16_t(width) >> 8);
  header[2] = uint8_t(height);
  header[3] = uint8_t(uint16_t(height) >> 8);
  Clip c;
  if (!ClipToScreen(x, y, width, height, c)) return;
  uint8_t* target = ImagePixels(image) + c.Start;
  for (int row = 0; row < c.Height; row++, target += width)
    std::memcpy(target, DrawBase + Offset(c.X, c.Y + row), size_t(c.Width));
}

uint8_t* GfxSwapTarget(uint8_t* target) { return std::exchange(DrawBase, target); }

void GfxStateReset() {
  for (int i = 1; i <= PageCount; i++) {
    std::free(PageTable[i]);
    PageTable[i] = nullptr;
  }
  PageCount = 0;
  SavedMode = 0;
  DrawBase = PageTable[0] = VgaMemory();
}

void GfxStateDigest(StateDigest& digest) {
  digest.Add(SavedMode, PageCount);
  uint8_t page = 0;
  for (uint8_t i = 0; i <= PageCount; i++)
    if (DrawBase == PageTable[i]) page = i;
  digest.Add(page);
  for (uint8_t i = 1; i <= PageCount; i++) digest.Bytes(PageTable[i], PageBytes);
}
