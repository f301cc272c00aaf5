// The level passwords and the cheat flag of the options screen.
#pragma once
#include <string>

extern const char* const LevelPasswords[81];  // 1..80, eight upper-case letters
extern const char* const MasterCode;          // "PLANKWOBBLE"
extern bool CheatMode;
