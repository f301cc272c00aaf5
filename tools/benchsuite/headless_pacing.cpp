// headless_pacing [retraces]: VgaWaitRetrace on the headless host. Prints
// the virtual clock's mean period and the 99th percentile of its deviation
// from one frame (it must keep the absolute 70.086 Hz schedule with no
// drift), and how many retraces a second of real time the host turns.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/headless/headless.h"
#include "pc/host.h"
#include "pc/vga.h"

int main(int argc, char** argv) {
  const long retraces = argc > 1 ? std::atol(argv[1]) : 100000;
  HeadlessReset();
  BiosSetVideoMode(Mode13h);
  std::vector<uint64_t> starts;
  starts.reserve(size_t(retraces) + 1);
  starts.push_back(HostNow());
  const auto begin = std::chrono::steady_clock::now();
  for (long i = 0; i < retraces; ++i) {
    VgaMemory()[i % 64000] ^= 0x55;  // a changed picture every frame
    VgaWaitRetrace();
    starts.push_back(HostNow());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const double ideal = 1e9 / 70.086;
  std::vector<double> deviations;
  for (size_t i = 1; i < starts.size(); ++i) deviations.push_back(std::abs(double(starts[i] - starts[i - 1]) - ideal));
  std::sort(deviations.begin(), deviations.end());
  const double mean = double(starts.back() - starts.front()) / double(retraces);
  std::printf(
      "retrace: %ld frames, mean period %.4f ms (%+.4f %%), p99 deviation %.4f ms, max %.4f ms; "
      "%.0f retraces per second of real time\n",
      retraces, mean / 1e6, (mean / ideal - 1) * 100, deviations[deviations.size() * 99 / 100] / 1e6,
      deviations.back() / 1e6, double(retraces) / seconds);
  return 0;
}
