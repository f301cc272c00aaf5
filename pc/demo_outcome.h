// What the demo files, the kept games and the report of --verify all speak
// of: the program a demo was recorded in and what a run achieved.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class DemoProgram : uint8_t { Game = 1, Editor = 2 };

// What a run achieved as the program sees it at its end: the players of
// the last game and the places they took in the hall of fame.
struct DemoPlayer {
  std::string Name;
  int32_t Score;
  int Level, Lives;
};
struct DemoHallPlace {
  int Place;
  std::string Name;
  int32_t Score;
};
struct DemoOutcome {
  std::string Set = "BRAMBO";  // the level file's set
  std::vector<DemoPlayer> Players;
  std::vector<DemoHallPlace> HallOfFame;
};
