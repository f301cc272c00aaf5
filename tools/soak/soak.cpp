// Plays whole games headless, one after another, until the time is up:
// player counts 1 to 8 and speeds 1 to 7 in turn, start levels drawn
// across the file, some games skipping most levels with the bomb so that
// they go past level 80. Prints a line per game with faults and a summary.
// --human plays with the pilot of a human's limits, who loses lives.
//   soak [--human] [minutes] [seed]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tests/soak/soakgame.h"

// What kind of fault a message reports: its text without the place and
// without the numbers.
static std::string KindOf(const std::string& fault) {
  const size_t colon = fault.find(": ");
  std::string text = colon == std::string::npos ? fault : fault.substr(colon + 2);
  return text.substr(0, text.find_first_of("-0123456789"));
}

static SoakGame GameNumber(uint64_t n, uint32_t seed, bool human) {
  uint64_t z = (n + 1) * 0x9E3779B97F4A7C15ull ^ seed;
  auto draw = [&z](uint32_t range) {
    z ^= z >> 31;
    z *= 0xBF58476D1CE4E5B9ull;
    z ^= z >> 29;
    return uint32_t(z % range);
  };
  SoakGame g;
  g.Players = uint8_t(1 + n % 8);
  g.Speed = uint8_t(1 + n / 8 % 7);
  g.Named = draw(2) == 0;
  if (human) g.Style = HumanPilot(0);
  g.Style.Seed = seed + uint32_t(n);
  g.Style.CheatGadgets = draw(3) == 0;
  switch (n % 3) {
    case 0:  // played level by level
      g.StartLevel = uint8_t(1 + draw(80));
      break;
    case 1:  // now and then a level skipped
      g.StartLevel = uint8_t(1 + draw(80));
      g.Style.NukePercent = 30;
      break;
    default:  // on past level 80
      g.StartLevel = uint8_t(60 + draw(21));
      g.Style.NukePercent = 90;
      break;
  }
  g.Style.GiveUpAfter = (20000 + draw(130000)) / g.Players;
  g.Style.QuitAfter = 3 * g.Style.GiveUpAfter * g.Players;
  return g;
}

int main(int argc, char** argv) {
  const bool human = argc > 1 && std::string(argv[1]) == "--human";
  if (human) {
    --argc;
    ++argv;
  }
  const double minutes = argc > 1 ? std::atof(argv[1]) : 10;
  const uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 1;
  char pattern[] = "/tmp/brambo-soak-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  std::filesystem::copy_file(std::string(PLAY_DIR) + "/BRAMBO.DAT", std::string(pattern) + "/BRAMBO.DAT");
  std::filesystem::current_path(pattern);

  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  uint64_t games = 0, levels = 0, completed = 0, frames = 0, retraces = 0, faults = 0, quits = 0, past80 = 0;
  std::map<std::string, uint64_t> kinds;
  while (elapsed() < minutes * 60) {
    const SoakGame game = GameNumber(games, seed, human);
    const SoakResult r = PlaySoakGame(game);
    ++games;
    levels += r.Counts.Levels;
    completed += r.Counts.Completed;
    frames += r.Counts.PlayFrames;
    retraces += r.Retraces;
    faults += r.FaultCount;
    quits += r.Counts.Quit;
    past80 += r.Counts.WentPast80;
    std::printf("game %llu, %s: %s\n", (unsigned long long)games, Describe(game).c_str(), Summary(r).c_str());
    for (const std::string& f : r.Faults) {
      std::printf("  FAULT %s\n", f.c_str());
      ++kinds[KindOf(f)];
    }
    std::fflush(stdout);
  }
  std::filesystem::current_path("/");
  std::filesystem::remove_all(pattern);

  std::printf(
      "\nsoak: %llu games in %.0f s, %llu levels started, %llu completed, %llu games past level 80, "
      "%llu play frames of %llu retraces, %llu games ended by Escape, %llu faults\n",
      (unsigned long long)games, elapsed(), (unsigned long long)levels, (unsigned long long)completed,
      (unsigned long long)past80, (unsigned long long)frames, (unsigned long long)retraces, (unsigned long long)quits,
      (unsigned long long)faults);
  for (const auto& [kind, count] : kinds) std::printf("  %llu x %s\n", (unsigned long long)count, kind.c_str());
  return faults == 0 ? 0 : 1;
}
