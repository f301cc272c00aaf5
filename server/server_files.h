// The server's own folder (the scratch folders of the replays), the
// level sets of the game's data, and the lock that keeps a second server
// off an SQLite database.
#pragma once
#include <string>
#include <vector>

#include "server/options.h"

// A level set the game's data holds: runs on it go on its own board. A
// retired level file (GameData/levels/retired/NAME.DAT) is no set: runs on
// it go on the board of the set they were recorded on.
struct InstalledSet {
  std::string Name;    // BRAMBO for GameData/BRAMBO.DAT, else NAME of GameData/levels/NAME.DAT
  std::string Digest;  // of its level file, as the game writes it (16 hex digits)
  bool Retired = false;
};

struct ServerFiles {
  std::string ReplaysDir;          // DIR/replays
  std::vector<InstalledSet> Sets;  // the shipped set first, then levels/ by name, then levels/retired/
};

// Makes the folders, takes the digests of the game data's level sets and
// removes scratch folders that replays killed with an earlier server left
// behind. False with the reason in 'error' (the shipped BRAMBO.DAT must be
// there; a set of levels/ that cannot be read is left out).
bool PrepareServerFiles(const ServerOptions& options, ServerFiles& files, std::string& error);

// Holds a lock beside the SQLite file for as long as the program runs; false
// when another server holds it (one worker pool per SQLite database).
bool LockSqliteDatabase(const std::string& db, std::string& error);

// Removes a scratch folder and everything in it; links are removed, never
// followed. Called for the replays' folders.
void RemoveTree(const std::string& dir);
