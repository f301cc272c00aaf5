// The server's own folder: the official level file as the verifier reads
// it, the scratch folders of the replays, and the lock that keeps a second
// server off an SQLite database.
#pragma once
#include <string>

#include "server/options.h"

struct ServerFiles {
  std::string LevelsDir;       // DIR/levels, holding a copy of the official BRAMBO.DAT
  std::string ReplaysDir;      // DIR/replays
  std::string OfficialLevels;  // the copy's digest, as the game writes it (16 hex digits)
};

// Makes the folders, copies the official level file in (replacing an older
// copy whole) and removes scratch folders that replays killed with an
// earlier server left behind. False with the reason in 'error'.
bool PrepareServerFiles(const ServerOptions& options, ServerFiles& files, std::string& error);

// Holds a lock beside the SQLite file for as long as the program runs; false
// when another server holds it (one worker pool per SQLite database).
bool LockSqliteDatabase(const std::string& db, std::string& error);
