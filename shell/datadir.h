// The directory the programs keep their files in. The game and the editor
// decide it the same way, at start-up, before anything is read.
#pragma once
#include <string>

// The shipped data of an installed program: the data directory of the
// install prefix, found from where the running program itself lies (so the
// installed tree can be moved); of a program in the build tree's bin/, the
// play directory of that build; else empty.
std::string SharedDataDir();

// The directory meant, in this order: 'requested' (--data-dir) when given;
// the working directory when it holds the program's level file
// 'levelFile' (a play directory, as the build makes); else
// $XDG_DATA_HOME/bramboberry, by default ~/.local/share/bramboberry. Empty
// when no home can be found.
std::string ChooseDataDir(const std::string& requested, const std::string& levelFile);

// Makes 'dir' (and its parents) when missing, copies 'levelFile' into it
// from 'shared' when it has none (and the shipped level sets of levels/
// that it lacks), enters it, and lets the DOS file layer read from 'shared'
// whatever the directory lacks (effects, music, the sound card's
// settings). Nothing already in 'dir' is ever replaced. On failure returns
// false with the reason in 'error' and the working directory as it was.
bool EnterDataDir(const std::string& dir, const std::string& shared, const std::string& levelFile, std::string& error);

// A file of the user's own settings: $XDG_CONFIG_HOME/bramboberry/NAME, by
// default ~/.config/bramboberry/NAME (the pad's mapping, the kept games).
std::string UserConfigFile(const std::string& name);

// Both main()s, after the command line, with their level file: ChooseDataDir
// and EnterDataDir with SharedDataDir. A failure is written as one line,
// "command: reason", to standard error.
bool EnterPlayersDataDir(const std::string& requested, const std::string& levelFile, const std::string& command);
// mkdir -p; new directories are the player's own (0700).
bool MakeDirectories(const std::string& dir);
