// bramboberry-server's command line (the rows for the server in the
// programs' options table).
#pragma once
#include <cstdint>
#include <string>

struct ServerOptions {
  bool Exit = false;  // --help, --version or a bad option: end with ExitCode
  int ExitCode = 0;
  std::string ListenHost = "127.0.0.1";
  int ListenPort = 8028;  // 0: any free port (the one taken is printed)
  std::string Dir;        // absolute
  std::string Db;
  std::string GameData;  // the game's shipped data, with the official BRAMBO.DAT
  std::string Verifier;
  int Workers = 0;
  int CpuSeconds = 60;
  int64_t MemoryMiB = 512;
  int TimeoutSeconds = 120;
  int64_t MaxRetraces = 1000000;
  int RateLimit = 10;
  std::string PublicUrl;
  std::string WatchUrl;
  int64_t Remove = 0;  // --remove ID
};

// Reads the options, fills in the defaults (Dir the working directory, Db
// DIR/runs.db, GameData the installed game's data, Verifier the game
// beside this program, Workers one per processor) and writes the help,
// the version or a usage error (exit code 2). Called first by main().
ServerOptions ParseServerOptions(int argc, const char* const* argv);
