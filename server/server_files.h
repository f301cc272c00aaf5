// The server's own folder (the scratch folders of the replays), the
// official level file, and the lock that keeps a second server off an
// SQLite database.
#pragma once
#include <string>

#include "server/options.h"

struct ServerFiles {
  std::string ReplaysDir;      // DIR/replays
  std::string OfficialLevels;  // the digest of GameData/BRAMBO.DAT, as the game writes it (16 hex digits)
};

// Makes the folders, takes the official level file's digest and removes
// scratch folders that replays killed with an earlier server left behind.
// False with the reason in 'error'.
bool PrepareServerFiles(const ServerOptions& options, ServerFiles& files, std::string& error);

// Holds a lock beside the SQLite file for as long as the program runs; false
// when another server holds it (one worker pool per SQLite database).
bool LockSqliteDatabase(const std::string& db, std::string& error);

// Removes a scratch folder and everything in it; links are removed, never
// followed. Called for the replays' folders.
void RemoveTree(const std::string& dir);
