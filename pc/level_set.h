// Level sets: the shipped levels (BRAMBO.DAT with the hall of fame
// BRAMBO.HI) or a set of the data directory's levels/ folder
// (levels/NAME.DAT with its own hall of fame levels/NAME.HI). The files
// of the set in use are what both programs and the demos read and write.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr const char* ShippedSetName = "BRAMBO";
constexpr const char* LevelSetFolder = "levels";
// Retired level files (levels/retired/NAME.DAT): earlier releases of sets,
// never listed or offered as sets, kept so that old demos find their levels.
constexpr const char* RetiredLevelFolder = "levels/retired";

// The set in use: its name, its level file, its hall-of-fame file and the
// records its level file holds (1 to 80). The shipped set until one is chosen.
struct LevelSet {
  std::string Name = ShippedSetName;
  std::string LevelFile = "BRAMBO.DAT";
  std::string HighScoreFile = "BRAMBO.HI";
  int Levels = 80;
};
extern LevelSet CurrentLevelSet;

// Whether 'name' can name a set: 1 to 32 letters, digits, '-' and '_', so
// that it is always a file name inside levels/ and never a path.
bool LevelSetNameValid(const std::string& name);

// The names of the sets in 'folder' (a levels/ folder), as it spells them,
// sorted: its .DAT files of valid names but the shipped set's. The
// installed sets' list and the server read them.
std::vector<std::string> LevelSetFileNames(const std::string& folder);
// FOLDER/FILE as the folder spells it, when it holds it in any case.
std::string SpelledAsFound(const std::string& folder, const std::string& file);

// The records of a set's level file, 1 to 80; 0 when it is not a regular
// file of whole 541-byte records that a game can play (such a file is
// refused as a set).
int LevelSetRecords(const std::string& levelFile);

// Makes the set 'name' the one in use (BRAMBO: the shipped levels); a name
// that differs only in case finds the file meant. With 'create' a set that
// does not exist yet starts as a copy of the shipped levels (the editor).
// False with one line in 'error' for a bad name, a missing set or a file
// that is no level set.
bool UseLevelSet(const std::string& name, bool create, std::string& error);

// Copies the level file 'from' to levels/NAME.DAT (made or replaced
// whole); false when it cannot be read or written.
bool CopyLevelFile(const std::string& from, const std::string& name);

// The shipped set and every playable set of levels/ (by name), with their
// level counts. Read from the working directory.
std::vector<LevelSet> InstalledLevelSets();

// A set as the game's set-choosing screen lists it: 'Problem' says in a
// few words why it cannot be played ("" when it can).
struct LevelSetEntry {
  LevelSet Set;
  std::string Problem;
};
// The shipped set first, then every .DAT of levels/ with a set's name, by
// name; the ones that cannot be played are listed with their problem.
std::vector<LevelSetEntry> LevelSetListing();

// The digest a demo keeps of a level file (the one of the set in use
// without an argument).
uint64_t LevelFileDigestOf(const std::string& levelFile);
uint64_t LevelFileDigest();

// A demo's set: makes the installed set whose level file has 'digest' the
// one in use, the one called 'name' when several have (a fresh copy of the
// shipped levels has their digest), under the recorded 'name' (which makes
// its passwords), else the retired level file with it, with the hall of
// fame of the set 'name'; false when none has.
bool UseLevelSetWithDigest(uint64_t digest, const std::string& name);
