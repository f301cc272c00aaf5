// The local pool of verification workers: each claims the oldest waiting
// run from the database, verifies it in a limited child process and
// records the verdict. Servers on other machines run pools of their own
// on the same database.
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/database.h"
#include "server/server_files.h"
#include "server/verifier.h"

struct WorkerSettings {
  VerifierSetup Setup;
  std::vector<InstalledSet> Sets;  // the level sets whose runs are taken
  int Count = 1;
  int MaxAttempts = 3;  // claims of one run before it is given up
  std::string Name;     // this server among those sharing the database
};

class WorkerPool {
 public:
  // Starts the workers.
  WorkerPool(Database& db, WorkerSettings settings);
  // Stop() and waits for them (a replay under way is finished first).
  ~WorkerPool();
  // A run was added here: a sleeping worker looks at once.
  void Wake();
  // No more claims; workers end after the run they hold.
  void Stop();
  // How long a claim holds before another worker may take the run over:
  // the replay's timeout and a margin for recording the verdict.
  int64_t LeaseMs() const;

 private:
  void Work(int index);
  Database& Db;
  WorkerSettings Settings;
  std::mutex Lock;
  std::condition_variable Woken;
  bool Stopping = false;
  unsigned Wakes = 0;
  std::vector<std::thread> Threads;
};
