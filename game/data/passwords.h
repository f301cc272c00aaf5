// The level passwords and the cheat flag of the options screen.
#pragma once
#include <string>

extern const char* const LevelPasswords[81];  // 1..80, eight upper-case letters
extern const char* const MasterCode;          // "PLANKWOBBLE"
extern bool CheatMode;

// The password of 'level' (1..80) in the set in use: the shipped set's
// from LevelPasswords; a set of levels/ has passwords of its own, made
// from its name (so that editing its levels keeps them): eight upper-case
// letters, different for each level. Shown before a level, taken by the
// options screen.
std::string LevelPassword(int level);
// The passwords of the set called 'name' (not the shipped one), 1..80.
std::string SetPassword(const std::string& name, int level);
