#include "tests/sound/levels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "soundkit/mixer.h"

Level MeasureLevel(const int16_t* samples, size_t count) {
  const int limit = int(MixerSoftLimit * 32767);
  double sum = 0;
  int peak = 0;
  size_t above = 0;
  for (size_t i = 0; i < count; i++) {
    const int magnitude = std::abs(int(samples[i]));
    sum += double(magnitude) * magnitude;
    peak = std::max(peak, magnitude);
    above += magnitude > limit;
  }
  if (count == 0) return {0, 0, 0};
  return {std::sqrt(sum / double(count)), peak, double(above) / double(count)};
}

// A rounded peak that stays on one value for three samples or more creeps
// into it: two samples out it is at most two steps away. A run at the
// extremes entered and left more steeply has been cut off.
SampleShape MeasureSample(const std::vector<int8_t>& data) {
  if (data.empty()) return {0, 0, 0};
  const auto [low, high] = std::minmax_element(data.begin(), data.end());
  double sum = 0;
  for (const int8_t x : data) sum += double(x) * x;
  int flatTops = 0;
  for (size_t start = 0, end; start < data.size(); start = end) {
    end = start + 1;
    while (end < data.size() && data[end] == data[start]) ++end;
    const int x = data[start];
    if (end - start < 3 || start < 2 || end + 1 >= data.size() || (x < *high - 1 && x > *low + 1)) continue;
    flatTops += std::abs(data[start - 2] - x) > 2 && std::abs(data[end + 1] - x) > 2;
  }
  return {std::sqrt(sum / double(data.size())), std::max(-int(*low), int(*high)), flatTops};
}

double Decibels(double level, double full) { return level > 0 ? 20 * std::log10(level / full) : -999; }
