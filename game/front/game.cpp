#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/front/front.h"
#include "game/front/outcome.h"
#include "game/play/falling.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "game/sound/sound.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "pc/dos.h"

static const uint8_t ScoreboardColours[9] = {0, 36, 68, 100, 117, 145, 164, 180, 198};

static void GameOverScreen(uint8_t p) {
  PlaySound(EffectGameOver);
  FillBox(0, 0, 320, 200, 0);
  DrawText(52, 60, "GAME OVER", 180);
  DrawText(int16_t(160 - 13 * int(PlayerNames[p].size())), 100, PlayerNames[p], 148);
  PlayerLives[p] = 255;
  FadeIn(true);
  Pause(true);
  FadeOut(true);
  Pause(true);
}

// From the last life lost to the hall of fame, Ctrl-Break (the close
// button, a termination) lets the GAME OVER screen end, skips the
// scoreboard and goes to the hall of fame, which keeps the scores as its
// name prompt does and then passes the break on.
static bool BreakAtTheEnd;
static void BreakAfterTheScores() { BreakAtTheEnd = true; }

static bool NoLivesLeft(uint8_t playerCount) {
  for (int p = 1; p <= playerCount; ++p)
    if (PlayerLives[p] >= 1 && PlayerLives[p] <= 253) return false;
  return true;
}

// Every level start sets GameSpeed to the player's own speed, which grows
// past 7 once a player has gone beyond level 80; the setting the players
// chose is put back when the game ends, however it ends. The play loop's
// pointer at this call's quit flag goes with it, so that nothing (the
// state digest of a demo) reads the flag once the call has returned.
void PlayGame(uint8_t playerCount, uint8_t startLevel) {
  const uint8_t chosenSpeed = GameSpeed;
  for (int p = 1; p <= 8; ++p)
    for (int k = 1; k <= 8; ++k) {
      GadgetSlots[p][k] = 0;
      GadgetTaken[p][k] = false;
    }
  bool quit = false;
  InterruptHandler outer = nullptr;
  bool atTheEnd = false;
  BreakAtTheEnd = false;
  FramePhase = 1;
  OutcomeGameStarted(playerCount);
  for (int p = 1; p <= playerCount; ++p) {
    LoadLevel(uint8_t(p), startLevel);
    PlayerSpeed[p] = GameSpeed;
    PlayerScore[p] = 0;
    PlayerLives[p] = 3;
    PlayerLevel[p] = startLevel;
  }
  bool anyPlayed;
  do {
    anyPlayed = false;
    for (int p = 1; p <= playerCount; ++p) {
      if (PlayerLives[p] < 1 || PlayerLives[p] > 253) continue;
      anyPlayed = true;
      PlayTurn(uint8_t(p), PlayerLives[p], PlayerLevel[p], PlayerScore[p], quit);
      if (quit) {  // Escape: the effects are already freed
        GameSpeed = chosenSpeed;
        TurnQuit = nullptr;
        return;
      }
      if (PlayerLives[p] == 0 && !atTheEnd && NoLivesLeft(playerCount)) {
        atTheEnd = true;
        outer = DosGetVector(0x23);
        DosSetVector(0x23, BreakAfterTheScores);
      }
      if (PlayerLives[p] == 0) GameOverScreen(uint8_t(p));
    }
    if (playerCount > 1 && anyPlayed && !BreakAtTheEnd) ShowScoreboard(playerCount);
  } while (anyPlayed);
  GameSpeed = chosenSpeed;
  TurnQuit = nullptr;
  if (atTheEnd) DosSetVector(0x23, outer);
  EnterHallOfFame(playerCount, BreakAtTheEnd);
  FreeEffects();
}

// Highest signed score first; on equal scores the higher player number.
static void RankPlayers(uint8_t n, uint8_t ranking[9]) {
  bool placed[9] = {};
  for (int r = 1; r <= n; ++r) {
    int best = 0;
    for (int p = 1; p <= n; ++p)
      if (!placed[p] && (best == 0 || PlayerScore[p] >= PlayerScore[best])) best = p;
    placed[best] = true;
    ranking[r] = uint8_t(best);
  }
}

void ShowScoreboard(uint8_t n) {
  FillBox(0, 0, 320, 200, 0);
  LoadGamePalette();
  uint8_t ranking[9] = {};
  RankPlayers(n, ranking);
  for (int r = 1; r <= n; ++r) {
    const uint8_t p = ranking[r];
    const uint8_t y1 = uint8_t(18 * r + 20);
    const uint8_t y2 = uint8_t(18 * r + 23);
    DrawText(40, y1, std::to_string(r), ScoreboardColours[r]);
    DrawText(267, y1, std::to_string(r), ScoreboardColours[r]);
    DrawSmallText(64, y2, PlayerNames[p]);
    DrawSmallText(148, y2, std::to_string(PlayerLevel[p]));
    if (PlayerLives[p] != 255)
      DrawSmallText(189, y2, std::to_string(PlayerLives[p]));
    else
      DrawSmallText(170, y2, "DEADBERRY");
    DrawSmallText(234, y2, std::to_string(PlayerScore[p]));
  }
  DrawSmallText(70, 15, "NAME");
  DrawSmallText(140, 15, "LEVEL");
  DrawSmallText(180, 15, "LIVES");
  DrawSmallText(220, 15, "SCORE");
  FadeIn(true);
  Pause(true);
  FadeOut(true);
}
