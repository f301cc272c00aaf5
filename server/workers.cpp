/*
 * Keeps a fixed number of threads that take runs from the shared database, have them verified and
 * write the verdict back. Work is the loop of one thread: claim, RunVerifier, JudgeRun, FinishJob,
 * and a short sleep when no job was claimed. Lock guards Stopping and Wakes and is not held during
 * database calls or a replay.
 */
#include "server/workers.h"

#include <cstdio>

#include "server/verdict.h"

namespace {
// Runs added by other servers are found by looking this often.
constexpr auto PollInterval = std::chrono::milliseconds(250);
}  // namespace

WorkerPool::WorkerPool(Database& db, WorkerSettings settings) : Db(db), Settings(std::move(settings)) {
  // Threads is the last member, so the lock and counters they use exist before the first one
  // starts.
  for (int i = 0; i < Settings.Count; ++i) Threads.emplace_back([this, i] { Work(i); });
}

WorkerPool::~WorkerPool() {
  Stop();
  for (std::thread& t : Threads) t.join();
}

void WorkerPool::Wake() {
  std::lock_guard<std::mutex> hold(Lock);
  // Counted as well as signalled: a notification sent while no worker sleeps would otherwise be
  // lost.
  ++Wakes;
  Woken.notify_one();
}

void WorkerPool::Stop() {
  std::lock_guard<std::mutex> hold(Lock);
  Stopping = true;
  Woken.notify_all();
}

// Widened before multiplying; 120 seconds give 120000 + 5000 = 125000 ms.
int64_t WorkerPool::LeaseMs() const { return int64_t(Settings.Setup.TimeoutSeconds) * 1000 + 5000; }

void WorkerPool::Work(int index) {
  const std::string me = Settings.Name + "/" + std::to_string(index + 1);
  for (;;) {
    unsigned seen = 0;  // a wake after this looks again, even before the wait below
    {
      std::lock_guard<std::mutex> hold(Lock);
      if (Stopping) return;
      // Read before the claim: if a run is added just after an empty claim, Wakes differs from
      // 'seen' and the wait returns at once.
      seen = Wakes;
    }
    std::optional<Job> job;
    try {
      job = Db.ClaimJob(me, LeaseMs(), Settings.MaxAttempts);
    } catch (const DatabaseError& e) {
      std::fprintf(stderr, "bramboberry-server: worker %s: %s\n", me.c_str(), e.what());
    }
    // A database error also ends here, so the next try waits instead of spinning.
    if (!job) {
      std::unique_lock<std::mutex> hold(Lock);
      Woken.wait_for(hold, PollInterval, [&] { return Stopping || Wakes != seen; });
      continue;
    }
    const Verdict verdict = JudgeRun(RunVerifier(Settings.Setup, job->Demo), Settings.Setup, Settings.Sets);
    try {
      // False when this worker no longer holds the claim.
      const bool recorded = Db.FinishJob(job->Id, me, verdict);
      if (!recorded) {
        std::fprintf(stderr, "bramboberry-server: run %lld was taken over by another worker\n", (long long)job->Id);
      } else if (verdict.Verified) {
        std::fprintf(stderr, "bramboberry-server: run %lld verified\n", (long long)job->Id);
      } else {
        std::fprintf(stderr, "bramboberry-server: run %lld rejected: %s\n", (long long)job->Id, verdict.Reason.c_str());
      }
    } catch (const DatabaseError& e) {
      // The claim runs out and the run is verified again.
      std::fprintf(stderr, "bramboberry-server: worker %s: %s\n", me.c_str(), e.what());
    }
  }
}
