/*
 * Works out in whole numbers which picture pixels each screen pixel shows, and blends colours by
 * that. AreaScale prepares the steps of a line once, ScaleRow applies them to a row of indices,
 * and MixRows blends two such rows. ScreenRange tells which screen pixels a changed span touches.
 */
#include "host/picture_scale.h"

#include <algorithm>

std::vector<ScaleStep> AreaScale(int source, int target) {
  std::vector<ScaleStep> steps(size_t(std::max(0, target)));
  for (int i = 0; i < target; ++i) {
    // Screen pixel i covers [i * source, (i + 1) * source) in units of
    // 1 / target picture pixels: within one picture pixel, or across one edge.
    const int64_t begin = int64_t(i) * source, end = begin + source;
    if (target < source) {
      steps[size_t(i)] = {int((begin + end) / 2 / target), 0};
      continue;
    }
    const int first = int(begin / target);
    const int64_t edge = int64_t(first + 1) * target;
    // The share past the edge, rounded to 1/256: for 2 pixels shown as 3, the middle one covers 2
    // to 4 with the edge at 3, giving 128.
    const uint32_t weight = end > edge ? uint32_t(((end - edge) * 512 + source) / (2 * source)) : 0;
    steps[size_t(i)] = {first, weight};
  }
  return steps;
}

void ScreenRange(int first, int end, int source, int target, int& from, int& to) {
  from = int(int64_t(first) * target / source);
  // The start rounds down and the end up, so blended pixels are included: with 2 shown as 3,
  // picture pixel 0 gives [0, 2) and pixel 1 gives [1, 3).
  to = std::min(target, int((int64_t(end) * target + source - 1) / source));
}

void ScaleRow(const uint8_t* row, const uint32_t colours[256], const std::vector<ScaleStep>& columns, int from, int to,
              uint32_t* out) {
  for (int x = from; x < to; ++x) {
    const ScaleStep step = columns[size_t(x)];
    const uint32_t colour = colours[row[step.Source]];
    // Weight 0 must not read Source + 1: the last step of a line has that weight, and its
    // neighbour would lie past the row.
    out[x] = step.Weight == 0 ? colour : MixPixels(colour, colours[row[step.Source + 1]], step.Weight);
  }
}

void MixRows(const uint32_t* __restrict a, const uint32_t* __restrict b, uint32_t weight, int width,
             uint32_t* __restrict out) {
  for (int x = 0; x < width; ++x) out[x] = MixPixels(a[x], b[x], weight);
}
