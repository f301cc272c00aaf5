/*
 * Puts the game's shared globals back to fixed starting values and folds the same globals into a
 * digest. Both functions walk them in the same order, so a variable added to one belongs in the
 * other as well.
 */
#include "game/data/data_state.h"

#include <cstring>

#include "game/data/highscores.h"
#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/data/trig.h"
#include "levels/random.h"
#include "pc/digest.h"

void DataStateReset() {
  SoundOn = true;
  StartLevel = PlayerCount = GameSpeed = 1;
  // Index 0 belongs to no player, but the digest reads it too.
  PlayerNames[0].clear();
  for (int p = 1; p <= 8; ++p) PlayerNames[p] = "PLAYER " + std::to_string(p);
  std::memset(PlayerLevel, 0, sizeof PlayerLevel);
  std::memset(PlayerLives, 0, sizeof PlayerLives);
  std::memset(PlayerSpeed, 0, sizeof PlayerSpeed);
  std::memset(PlayerScore, 0, sizeof PlayerScore);
  std::memset(GadgetSlots, 0, sizeof GadgetSlots);
  std::memset(GadgetTaken, 0, sizeof GadgetTaken);
  std::memset(FizzReady, 0, sizeof FizzReady);
  ResetHighScores();
  CheatMode = false;
  // Both tables hold only zeros until FillTrigTables runs again.
  SinTable = CosTable = TrigTable{};
  SetRandomSeed(0);
}

void DataStateDigest(StateDigest& digest) {
  digest.Add(SoundOn, StartLevel, PlayerCount, GameSpeed);
  for (const std::string& name : PlayerNames) digest.Add(name);
  digest.Add(PlayerLevel, PlayerLives, PlayerSpeed, PlayerScore, GadgetSlots, GadgetTaken, FizzReady);
  for (const std::string& entry : HighScores) digest.Add(entry);
  digest.Add(CheatMode, SinTable, CosTable, RandomSeed());
}
