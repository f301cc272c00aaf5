// Scaling the 320x200 picture to any rectangle on the processor so that
// every picture row and column has the same weight: each screen pixel is
// the average of the picture pixels it covers, by area. At a whole
// multiple nothing is blended and pixels stay sharp; otherwise only the
// screen pixels across an edge between two picture pixels are a blend of
// the two (what an integer upscale followed by a linear scale gives).
#pragma once
#include <cstdint>
#include <vector>

// One screen pixel of a scaled line: picture pixel 'Source' blended with
// Source + 1 by Weight / 256 (0: Source alone).
struct ScaleStep {
  int Source;
  uint32_t Weight;
};

// The steps of a line of 'source' pixels shown as 'target' pixels. Smaller
// targets (only a window shrunk below its minimum size) take the nearest
// pixel.
std::vector<ScaleStep> AreaScale(int source, int target);

// a and b blended byte by byte, b weighing weight / 256 (0 to 256).
inline uint32_t MixPixels(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t low = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8 & 0x00FF00FFu;
  const uint32_t high = ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * weight) & 0xFF00FF00u;
  return low | high;
}

// The screen pixels [from, to) of a line of 'source' pixels shown as
// 'target' that show something of the picture pixels [first, end).
void ScreenRange(int first, int end, int source, int target, int& from, int& to);

// Pixels [from, to) of one picture row of palette indices through
// 'colours', scaled by 'columns', into out[from] to out[to - 1].
void ScaleRow(const uint8_t* row, const uint32_t colours[256], const std::vector<ScaleStep>& columns, int from, int to,
              uint32_t* out);

// Two scaled rows blended pixel by pixel, b weighing weight / 256.
void MixRows(const uint32_t* __restrict a, const uint32_t* __restrict b, uint32_t weight, int width,
             uint32_t* __restrict out);
