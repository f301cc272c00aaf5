// How hard levels are, as the soak's autopilot finds them: each level is
// played from its start by one player at speed 1, once for each seed,
// until it is completed, the last life is lost or twenty minutes of play
// have gone. Per level it prints the countable berries, the median time to
// complete the level in seconds of play (70.086 play frames a second; a
// seed that did not complete it counts as the slowest), the share of seeds
// that completed it without losing a life, how many completions were the
// tired banana or the bomb rather than the last berry, and the change of
// the median against the level before. A level more than 15 % quicker
// than the one before is marked EASIER unless its name calls it a breather.
// The levels are played by the newest rules, or by the rules version given.
//
//   level_climb <levels.txt> [first last] [seeds [rules]]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "game/play/berries.h"
#include "game/play/falling.h"
#include "game/play/play.h"
#include "game/play/quib.h"
#include "pc/demo.h"
#include "tests/soak/soakgame.h"
#include "tools/levels/leveltext.h"

namespace {

constexpr double FramesPerSecond = 70.086;
constexpr uint64_t FrameLimit = uint64_t(20 * 60 * FramesPerSecond);
constexpr double Never = std::numeric_limits<double>::infinity();

struct Run {
  bool Completed = false;
  bool LastBerry = false;  // completed by liberating the last berry
  int LivesLost = 0;
  uint64_t Frames = 0;  // play frames, sped-up ones included
  uint64_t Faults = 0;
};

Run PlayLevel(int level, uint32_t seed, bool perfect) {
  SoakGame game;
  game.StartLevel = uint8_t(level);
  game.Named = true;
  if (!perfect) game.Style = HumanPilot(seed);
  game.Style.Seed = seed;
  game.Style.GiveUpAfter = game.Style.QuitAfter = std::numeric_limits<uint64_t>::max();
  Run run;
  uint8_t lastPhase = 1;
  bool lost = false;
  game.StopWhen = [&] {
    // Two play frames pass between retraces while the speed-up is held.
    run.Frames += uint8_t(FramePhase + 3 - lastPhase) % 3;
    lastPhase = FramePhase;
    // Until the first play frame the flags are the last game's.
    if (run.Frames == 0) return false;
    if (LifeLost && !lost) ++run.LivesLost;
    lost = LifeLost;
    if (LevelComplete) {
      run.Completed = true;
      run.LastBerry = BerriesLeft == 0;
      return true;
    }
    return run.Frames >= FrameLimit;
  };
  run.Faults = PlaySoakGame(game).FaultCount;
  return run;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool ReadLevels(const char* path, std::vector<LevelText>& levels) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  if (!in || !ParseLevelText(text, levels, error)) {
    std::fprintf(stderr, "level_climb: %s: %s\n", path, in ? error.c_str() : "cannot read");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool perfect = argc > 1 && std::string(argv[1]) == "--perfect";
  if (perfect) {
    --argc;
    ++argv;
  }
  const int rules = argc == 6 ? std::atoi(argv[5]) : NewestRulesVersion;
  if ((argc != 2 && argc != 4 && argc != 5 && argc != 6) || rules < 1 || rules > NewestRulesVersion) {
    std::fprintf(stderr, "usage: level_climb [--perfect] <levels.txt> [first last] [seeds [rules]]\n");
    return 1;
  }
  std::vector<LevelText> levels;
  if (!ReadLevels(argv[1], levels)) return 1;
  const int first = argc >= 4 ? std::max(1, std::atoi(argv[2])) : 1;
  const int last = argc >= 4 ? std::min(int(levels.size()), std::atoi(argv[3])) : int(levels.size());
  const int seeds = argc >= 5 ? std::max(1, std::atoi(argv[4])) : 10;

  char folder[] = "/tmp/brambo-climb-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::vector<uint8_t> file = CompileLevels(levels);
  std::ofstream(std::string(folder) + "/BRAMBO.DAT", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
  std::filesystem::current_path(folder);

  RulesVersion = rules;
  std::printf("rules %d, %s pilot\n", rules, perfect ? "perfect" : "human");
  std::printf("level  berries  median s  lost a life  completed  tired/bomb  change  name\n");
  double before = 0;
  int lostBefore = 0;
  uint64_t faults = 0;
  for (int level = first; level <= last; ++level) {
    std::vector<double> times;
    int lost = 0, completed = 0, other = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
      const Run run = PlayLevel(level, uint32_t(seed), perfect);
      faults += run.Faults;
      times.push_back(run.Completed ? double(run.Frames) / FramesPerSecond : Never);
      completed += run.Completed;
      lost += run.LivesLost > 0;
      other += run.Completed && !run.LastBerry;
    }
    const LevelText& text = levels[size_t(level - 1)];
    const double median = Median(times);
    std::string change = "", mark = "";
    if (before > 0 && before < Never && median < Never) {
      const double percent = 100 * (median - before) / before;
      change = (percent >= 0 ? "+" : "") + std::to_string(int(percent)) + "%";
      if (percent < -15 && lost <= lostBefore && text.Name.find("breather") == std::string::npos) mark = "  EASIER";
    }
    char medianText[16] = "-";
    if (median < Never) std::snprintf(medianText, sizeof medianText, "%.1f", median);
    std::printf("%5d  %7d  %8s  %10d%%  %8d%%  %10d  %6s  %s%s\n", level, CountBerries(text.Cells), medianText,
                100 * lost / seeds, 100 * completed / seeds, other, change.c_str(), text.Name.c_str(), mark.c_str());
    std::fflush(stdout);
    before = median;
    lostBefore = lost;
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  if (faults) std::printf("%llu invariant faults in these games\n", (unsigned long long)faults);
  return faults == 0 ? 0 : 1;
}
