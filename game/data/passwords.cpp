// LevelPasswords is made from assets/levels/levels.txt at build time
// (library level_passwords), next to the levels they open.
#include "game/data/passwords.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "pc/digest.h"
#include "pc/level_set.h"

const char* const MasterCode = "PLANKWOBBLE";
bool CheatMode = false;

std::string LevelPassword(int level) {
  if (CurrentLevelSet.Name == ShippedSetName) return LevelPasswords[level];
  return SetPassword(CurrentLevelSet.Name, level);
}

// Eight letters from a digest of the name (case aside, as the files are
// found) and the level; a level whose letters an earlier level already has
// draws again.
static std::string DrawPassword(const std::string& name, int level, int draw) {
  StateDigest digest;
  for (char c : name) digest.Add(char(std::toupper(uint8_t(c))));
  digest.Add(level, draw);
  uint64_t h = digest.Result();
  std::string password;
  for (int i = 0; i < 8; ++i, h /= 26) password += char('A' + h % 26);
  return password;
}

std::string SetPassword(const std::string& name, int level) {
  std::vector<std::string> taken;
  for (int n = 1; n <= level; ++n) {
    std::string password;
    for (int draw = 0; password.empty() || std::find(taken.begin(), taken.end(), password) != taken.end(); ++draw)
      password = DrawPassword(name, n, draw);
    taken.push_back(password);
  }
  return taken.back();
}
