#include "tests/soak/soakgame.h"

#include <cstdio>

#include "game/data/highscores.h"
#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/data/trig.h"
#include "game/front/front.h"
#include "game/gamestate.h"
#include "game/play/falling.h"
#include "game/sound/sound.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "host/headless/headless.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "levels/random.h"
#include "pc/demo.h"
#include "tests/soak/invariants.h"

// Retraces without a play frame or a typed key after which the game is
// taken to hang: far longer than any screen between levels.
constexpr uint64_t StuckRetraces = 20000;

static void ReadOrMakeHighScores() {
  if (std::FILE* f = std::fopen("BRAMBO.HI", "rb")) {
    std::fclose(f);
  } else {
    WriteDefaultHighScores();
  }
  ReadHighScores();
}

SoakResult PlaySoakGame(const SoakGame& game) {
  HeadlessReset();
  GameStateReset();
  DemoDigestProgramState = GameStateDigest;
  MouseInit();
  GfxInit(0);
  InstallKeyboardHandler();
  ClearKeyState();
  LoadGamePalette();
  FillTrigTables();  // the title screen's job, which a soak game skips
  // The title screen also seeds the generator from the time of day, so
  // that each game hides its gadgets elsewhere; the pilot's seed stands in.
  SetRandomSeed(game.Style.Seed);
  ReadOrMakeHighScores();
  if (game.Sound) LoadEffects();  // the title screen's job too
  PlayerCount = game.Players;
  GameSpeed = game.Speed;
  StartLevel = game.StartLevel;
  CheatMode = game.Style.NukePercent > 0 || game.Style.CheatGadgets;
  static const char* const Names[9] = {"", "ANN", "BOB", "CID", "DOT", "EVE", "FLO", "GUS", "HAL"};
  for (int p = 1; p <= 8; ++p) PlayerNames[p] = game.Named ? Names[p] : "PLAYER " + std::to_string(p);

  InvariantChecker checker;
  Autopilot pilot(game.Style);
  checker.StartGame(game.Players, game.Speed);
  uint8_t lastPhase = FramePhase = 1;
  uint64_t progress = 0;
  bool stopped = false;
  HeadlessSetRetraceLimit(StuckRetraces);
  HeadlessEveryFrame([&] {
    const bool playFrame = FramePhase != lastPhase;
    lastPhase = FramePhase;
    checker.Frame(playFrame);
    pilot.Frame(playFrame);
    if (game.StopWhen && !stopped && game.StopWhen()) {
      HeadlessKeyDown(ScanEscape, 27);
      stopped = true;
    }
    const uint64_t now = pilot.Counts().PlayFrames + pilot.Counts().KeysTyped;
    if (now != progress) HeadlessSetRetraceLimit(StuckRetraces);
    progress = now;
  });
  PlayGame(game.Players, game.StartLevel);
  checker.EndGame();
  RestoreKeyboardVector();

  SoakResult result;
  result.Counts = pilot.Counts();
  result.Retraces = HeadlessRetraces();
  result.Digest = DemoStateDigest();
  result.FaultCount = checker.FaultCount();
  result.Faults = checker.Faults();
  result.Audio = HeadlessAudio();
  result.AudioRate = HeadlessAudioRate();
  HeadlessReset();  // the frame action above refers to this call's locals
  return result;
}

std::string Describe(const SoakGame& game) {
  return std::to_string(game.Players) + " player(s), speed " + std::to_string(game.Speed) + ", level " +
         std::to_string(game.StartLevel) + (game.Named ? ", named" : "") + ", nuke " +
         std::to_string(game.Style.NukePercent) + "%" + (game.Style.CheatGadgets ? ", cheat gadgets" : "") + ", seed " +
         std::to_string(game.Style.Seed);
}

std::string Summary(const SoakResult& r) {
  const PilotCounts& c = r.Counts;
  return std::to_string(c.PlayFrames) + " play frames of " + std::to_string(r.Retraces) + ", " +
         std::to_string(c.Levels) + " levels started, " + std::to_string(c.Completed) + " completed (" +
         std::to_string(c.Nuked) + " by the bomb), " + std::to_string(c.LivesLost) + " lives lost, highest level " +
         std::to_string(c.HighestLevel) + (c.WentPast80 ? " and on past 80" : "") + (c.Quit ? ", quit" : "") + ", " +
         std::to_string(r.FaultCount) + " faults";
}
