// bramboberry-server: takes demos over HTTP, verifies each by replaying it
// with the game's own --verify in a limited child process, and keeps the
// board of the scores the replays proved.
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "server/database.h"
#include "server/options.h"
#include "server/server_files.h"
#include "server/site.h"
#include "server/workers.h"

namespace {

int RemoveRun(const ServerOptions& options) {
  const std::unique_ptr<Database> db = OpenDatabase(options.Db);
  if (!db->RemoveRun(options.Remove)) {
    std::fprintf(stderr, "bramboberry-server: there is no run %lld\n", (long long)options.Remove);
    return 1;
  }
  std::printf("run %lld removed\n", (long long)options.Remove);
  return 0;
}

// Where the log says the runs are kept; a URL may hold a password, so
// only its kind is named.
std::string DatabaseName(const std::string& db) {
  return db.find("://") != std::string::npos ? "a PostgreSQL database" : "the SQLite database " + db;
}

int Serve(const ServerOptions& options) {
  ServerFiles files;
  std::string error;
  if (!PrepareServerFiles(options, files, error)) {
    std::fprintf(stderr, "bramboberry-server: %s\n", error.c_str());
    return 1;
  }
  if (options.Db.find("://") == std::string::npos && !LockSqliteDatabase(options.Db, error)) {
    std::fprintf(stderr, "bramboberry-server: %s\n", error.c_str());
    return 1;
  }
  const std::unique_ptr<Database> db = OpenDatabase(options.Db);

  // SIGINT and SIGTERM are taken by one thread, which stops the server;
  // every other thread (and so every verifier it starts) inherits the mask.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGINT);
  sigaddset(&stopping, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
  signal(SIGPIPE, SIG_IGN);

  WorkerSettings work;
  work.Setup.Program = options.Verifier;
  work.Setup.GameData = options.GameData;
  work.Setup.WorkDir = files.ReplaysDir;
  work.Setup.CpuSeconds = options.CpuSeconds;
  work.Setup.MemoryBytes = options.MemoryMiB << 20;
  work.Setup.TimeoutSeconds = options.TimeoutSeconds;
  work.Setup.MaxRetraces = options.MaxRetraces;
  work.Sets = files.Sets;
  work.Count = options.Workers;
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  work.Name = std::string(host) + ":" + std::to_string(getpid());
  WorkerPool workers(*db, work);

  SiteSettings settings;
  settings.Sets = files.Sets;
  settings.PublicUrl = options.PublicUrl;
  settings.WatchUrl = options.WatchUrl;
  Site site{*db, settings, RateLimit(options.RateLimit), [&workers] { workers.Wake(); }};
  httplib::Server server;
  SetUpSite(server, site);
  const int port = options.ListenPort == 0
                       ? server.bind_to_any_port(options.ListenHost)
                       : (server.bind_to_port(options.ListenHost, options.ListenPort) ? options.ListenPort : -1);
  if (port < 0) {
    std::fprintf(stderr, "bramboberry-server: cannot listen on %s:%d\n", options.ListenHost.c_str(),
                 options.ListenPort);
    return 1;
  }
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopping, &signal);
    std::fprintf(stderr, "bramboberry-server: stopping\n");
    workers.Stop();
    server.stop();
  });
  stopper.detach();
  std::string sets;
  for (const InstalledSet& set : files.Sets) sets += (sets.empty() ? "" : ", ") + set.Name + " " + set.Digest;
  std::fprintf(stderr, "bramboberry-server: listening on http://%s:%d with %d workers; level sets %s; %s\n",
               options.ListenHost.c_str(), port, options.Workers, sets.c_str(), DatabaseName(options.Db).c_str());
  server.listen_after_bind();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const ServerOptions options = ParseServerOptions(argc, argv);
  if (options.Exit) return options.ExitCode;
  // The database holds the submitters' addresses: the server's files are its own.
  umask(077);
  try {
    return options.Remove != 0 ? RemoveRun(options) : Serve(options);
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "bramboberry-server: %s\n", e.what());
    return 1;
  }
}
