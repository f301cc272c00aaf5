// Records one of the game's regression demos with the autopilot on the
// headless host: the title menu typed key by key, whole games played by
// the pilot, and Escape on the title at the end. Run in a copy of the play
// directory: record_game_demo KIND FILE, KIND one of
//   levels     one player from level 1 until the third level is passed
//   gadgets    four players, the cheat code, gadgets, laser, fizz, cheat keys
//   past80     one player from level 40 with the bomb, on past level 80
//   set        one player on the level set SET (record_game_demo set FILE
//              SET) until the game is over and in the set's hall of fame
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/data/highscores.h"
#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/front/outcome.h"
#include "game/gamestate.h"
#include "game/play/falling.h"
#include "game/startup.h"
#include "gfx/artwork.h"
#include "host/headless/headless.h"
#include "pc/demo.h"
#include "pc/level_set.h"
#include "pc/vga.h"
#include "tests/soak/pilot.h"

struct DemoKind {
  const char* Name;
  uint8_t Players, Speed;
  std::string MenuKeys;  // typed on the title screen, one at a time
  PilotStyle Style;
  int StopAfterLevel;  // Escape in play once player 1 has passed this level
  bool Past80;         // ... after coming round past level 80
};

static std::vector<DemoKind> Kinds() {
  PilotStyle levels;
  levels.Seed = 11;
  levels.GiveUpAfter = 200000;
  levels.QuitAfter = 400000;
  PilotStyle gadgets;
  gadgets.Seed = 12;
  gadgets.CheatGadgets = true;
  gadgets.NukePercent = 10;
  gadgets.GiveUpAfter = 6000;
  gadgets.QuitAfter = 100000;
  PilotStyle set = gadgets;
  set.Seed = 14;
  set.CheatGadgets = false;
  set.GiveUpAfter = 3000;
  PilotStyle past80 = levels;
  past80.Seed = 13;
  past80.NukePercent = 100;
  const std::string cheat = std::string("OL") + MasterCode + "\rX";
  return {
      {"levels", 1, 1, "P", levels, 3, false},
      {"gadgets", 4, 3, cheat + "P", gadgets, 0, false},
      {"past80", 1, 2, cheat + "OL" + LevelPasswords[40] + "\rXP", past80, 2, true},
      {"set", 1, 1, "P", set, 0, false},
  };
}

static bool TitleShown() {
  const Image* title = TitlePicture;
  const int w = ImageWidth(title);
  return std::memcmp(VgaMemory() + 2, ImagePixels(title), size_t(w)) == 0 &&
         std::memcmp(VgaMemory() + 20 * ScreenWidth + 2, ImagePixels(title) + 20 * w, size_t(w)) == 0;
}

int main(int argc, char** argv) {
  std::vector<DemoKind> kinds = Kinds();
  const DemoKind* kind = nullptr;
  for (const DemoKind& k : kinds)
    if (argc == (std::strcmp(k.Name, "set") == 0 ? 4 : 3) && std::strcmp(argv[1], k.Name) == 0) kind = &k;
  std::string error;
  if (kind == nullptr || (argc == 4 && !UseLevelSet(argv[3], false, error))) {
    std::fprintf(stderr, "usage: record_game_demo levels|gadgets|past80 FILE | set FILE SET %s\n", error.c_str());
    return 2;
  }
  HeadlessReset();
  HeadlessKeepAudio(false);
  GameStateReset();
  PlayerCount = kind->Players;
  GameSpeed = kind->Speed;
  static const char* const Names[9] = {"", "ANN", "BOB", "CID", "DOT", "EVE", "FLO", "GUS", "HAL"};
  for (int p = 1; p <= 8; ++p) PlayerNames[p] = Names[p];
  WriteSettings();
  WriteDefaultHighScores();

  GameDemoSetUp();
  DemoStart(DemoProgram::Game, {"--record", argv[2]});
  Autopilot pilot(kind->Style);
  size_t menuKey = 0;
  uint64_t titleFrames = 0, gap = 0;
  bool played = false;
  uint8_t lastPhase = FramePhase;
  HeadlessEveryFrame([&] {
    const bool playFrame = FramePhase != lastPhase;
    lastPhase = FramePhase;
    titleFrames = TitleShown() ? titleFrames + 1 : 0;
    if (gap > 0) --gap;
    if (menuKey < kind->MenuKeys.size()) {
      // On the title and the options screen, one key at a time.
      if (gap == 0 && (titleFrames > 100 || menuKey > 0)) {
        HeadlessType(std::string(1, char(std::tolower(kind->MenuKeys[menuKey++]))));
        gap = 40;
      }
      return;
    }
    pilot.Frame(playFrame);
    played = played || playFrame;
    const bool passed = kind->StopAfterLevel > 0 && PlayerLevel[1] > kind->StopAfterLevel &&
                        (!kind->Past80 || pilot.Counts().WentPast80);
    if (playFrame && passed && gap == 0) {
      HeadlessKeyDown(0x01, 27);  // held for a few frames, so that play sees it
      HeadlessAt(HeadlessRetraces() + 5, [] { HeadlessKeyUp(0x01); });
      gap = 200;
    }
    if (played && titleFrames > 100 && gap == 0) {
      HeadlessType("\x1b");  // back on the title: the end
      gap = 200;
    }
  });
  static const Autopilot* ThePilot = &pilot;
  std::atexit([] {
    const PilotCounts& c = ThePilot->Counts();
    std::fprintf(stderr, "%llu play frames, %llu levels started, %llu completed, %llu lives lost, highest level %d%s\n",
                 (unsigned long long)c.PlayFrames, (unsigned long long)c.Levels, (unsigned long long)c.Completed,
                 (unsigned long long)c.LivesLost, c.HighestLevel, c.WentPast80 ? ", past 80" : "");
  });
  return GameMain();
}
