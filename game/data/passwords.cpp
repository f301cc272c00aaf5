// LevelPasswords is made from assets/levels/levels.txt at build time
// (library level_passwords), next to the levels they open.
#include "game/data/passwords.h"

const char* const MasterCode = "PLANKWOBBLE";
bool CheatMode = false;
