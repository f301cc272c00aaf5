// Plays crowded levels headless for a fixed number of frames, with the
// laser and the fizz kept in flight and many berries falling, and prints
// how many frames of play a second the machine manages. Every level is the
// same full grid, so a cleared level is followed by a full one; the time
// of the introductions and fades between levels is not counted.
//   bench_play [frames] [screenshot.png]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/data/trig.h"
#include "game/play/falling.h"
#include "game/play/gadgets.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "gfx/gfx.h"
#include "host/headless/headless.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "levels/levelfile.h"
#include "pc/vga.h"

static void WriteBusyLevel() {
  Grid grid{};
  for (int c = 0; c < GridColumns; ++c)
    for (int r = 0; r < GridRows; ++r)
      grid[c][r] = (c + r) % 5 == 0 ? BerryCell{uint8_t(1 + (c + r) % 11), 0, StatusDecExp, 3}
                                    : BerryCell{uint8_t(12 + (c * 7 + r) % 100), 0, StatusExplode, 0};
  std::vector<uint8_t> bytes(size_t(LevelCount) * LevelRecordSize);
  for (int n = 0; n < LevelCount; ++n) EncodeLevelCells(grid, &bytes[size_t(n) * LevelRecordSize + 1]);
  std::FILE* file = std::fopen(LevelFileName, "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 20000;
  const std::string shot = argc > 2 ? std::filesystem::absolute(argv[2]).string() : "";
  char pattern[] = "/tmp/bench-play-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::filesystem::current_path(pattern);

  HeadlessReset();
  MouseInit();
  GfxInit(0);
  InstallKeyboardHandler();
  FillTrigTables();
  WriteBusyLevel();
  CheatMode = true;
  GameSpeed = PlayerSpeed[1] = 3;
  PlayerNames[1] = "BENCH";
  LoadLevel(1, 1);

  // Autopilot: follow the quib, keep the left button down (letting go for
  // a frame now and then, so a resting quib is launched), hold F6 so the
  // fizz is always ready, and swap between the laser (slot 1) and the fizz
  // (slot 2) so both fly. A frame has passed when the frame phase moved.
  long played = 0, fallingSum = 0, fallingMost = 0, bothInFlight = 0;
  uint8_t lastPhase = FramePhase;
  bool lastWasFrame = false;
  double seconds = 0;
  std::chrono::steady_clock::time_point last;
  HeadlessEveryFrame([&] {
    auto now = std::chrono::steady_clock::now();
    bool framePassed = FramePhase != lastPhase;
    lastPhase = FramePhase;
    if (framePassed && lastWasFrame) seconds += std::chrono::duration<double>(now - last).count();
    last = now;
    lastWasFrame = framePassed;
    if (!framePassed) return;
    if (!GadgetTaken[1][2]) HeadlessKeyDown(ScanF1 + 1);
    if (!GadgetTaken[1][6]) HeadlessKeyDown(ScanF1 + 5);
    HeadlessButton(0, played % 30 != 0);
    if (played % 12 == 0) {
      HeadlessKeyUp(ScanLeft);
      HeadlessKeyUp(ScanRight);
      HeadlessKeyDown(played % 24 == 0 ? ScanRight : ScanLeft);
    }
    HeadlessMouseTo(2 * (Trunc(QuibX) - 16 + int(played / 100 % 5) * 5 - 10), 80);
    fallingSum += FallingCount;
    fallingMost = std::max<long>(fallingMost, FallingCount);
    bothInFlight += LaserActive && FizzActive;
    if (played == frames / 2 && !shot.empty()) HeadlessSaveScreen(shot);
    if (++played == frames) HeadlessKeyDown(ScanEscape);
  });
  // Nothing ends the level early: a completed or lost level simply goes on.
  uint8_t lives = 200, level = 1;
  int32_t score = 0;
  bool quit = false;
  while (!quit) PlayTurn(1, lives, level, score, quit);

  std::printf("%ld frames of play in %.3f s: %.0f frames per second\n", played, seconds, played / seconds);
  std::printf(
      "falling objects %.1f on average, %ld at most; laser and fizz both in flight in %.0f%% of frames, level %d, "
      "score %d\n",
      double(fallingSum) / double(played), fallingMost, 100.0 * double(bothInFlight) / double(played), level,
      int(score));
  std::filesystem::current_path("/");
  std::filesystem::remove_all(pattern);
  return 0;
}
