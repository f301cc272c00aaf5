// pacing_bench [seconds]: shows a test picture in the real window, then
//   1. times VgaWaitRetrace for the given seconds (mean period, 99th
//      percentile of the deviation from 14.268 ms, CPU while every frame
//      changes one pixel of the picture),
//   2. sits in a key wait for the same time and reports the CPU it used.
// Escape during the key wait ends it early.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pc/bioskeys.h"
#include "pc/dos.h"
#include "pc/vga.h"

static double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

static double CpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

static void DrawTestPicture() {
  for (int i = 0; i < 256; ++i) VgaWriteDac(uint8_t(i), uint8_t(i & 63), uint8_t(i >> 2), uint8_t(63 - (i & 63)));
  uint8_t* screen = VgaMemory();
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool edge = x == 0 || y == 0 || x == ScreenWidth - 1 || y == ScreenHeight - 1;
      screen[y * ScreenWidth + x] = edge ? 63 : uint8_t((x / 20 + y / 20) % 2 ? x * 256 / ScreenWidth : 0);
    }
  }
}

int main(int argc, char** argv) {
  const double duration = argc > 1 ? std::atof(argv[1]) : 10.0;
  BiosSetVideoMode(Mode13h);
  DrawTestPicture();
  for (int i = 0; i < 35; ++i) VgaWaitRetrace();  // settle

  std::vector<double> periods;
  const double playCpuStart = CpuSeconds();
  double last = Seconds();
  const double end = last + duration;
  while (last < end) {
    VgaMemory()[ScreenWidth + 1 + periods.size() % 300] ^= 0x55;  // a changing frame, as in play
    VgaWaitRetrace();
    const double now = Seconds();
    periods.push_back(now - last);
    last = now;
  }
  const double playCpu = (CpuSeconds() - playCpuStart) / duration * 100;
  const double ideal = 1.0 / 70.086;
  double sum = 0;
  std::vector<double> deviations;
  for (double p : periods) {
    sum += p;
    deviations.push_back(std::fabs(p - ideal));
  }
  std::sort(deviations.begin(), deviations.end());
  const double mean = sum / double(periods.size());
  std::printf(
      "retrace: %zu frames, mean period %.4f ms (%+.3f %%), p99 deviation %.3f ms, max %.3f ms, "
      "CPU %.1f %% of one core with one pixel changed every frame\n",
      periods.size(), mean * 1e3, (mean / ideal - 1) * 100, deviations[deviations.size() * 99 / 100] * 1e3,
      deviations.back() * 1e3, playCpu);

  const double cpuStart = CpuSeconds(), wallStart = Seconds();
  while (Seconds() - wallStart < duration) {
    if (BiosKeyWaiting() && BiosReadKey() == 27) break;
  }
  const double wall = Seconds() - wallStart;
  std::printf("key wait: %.1f s, CPU %.2f %% of one core\n", wall, (CpuSeconds() - cpuStart) / wall * 100);
  std::fflush(stdout);
  BiosSetVideoMode(TextMode);
  DosExit(0);
}
