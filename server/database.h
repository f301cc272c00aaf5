// The server's storage: the runs people submitted, the queue of runs to
// verify and the board of proven scores. One interface, two databases:
// SQLite for a single server, PostgreSQL for several sharing one queue.
// Every implementation is safe to call from many threads at once.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A run as the API shows it. Times are milliseconds since 1970.
struct RunRecord {
  int64_t Id = 0;
  std::string Status;  // "queued", "verifying", "verified" or "rejected"
  std::string Reason;  // why a run was rejected, else empty
  std::string Report;  // the verifier's JSON report, or empty before it ran
  int64_t SubmittedMs = 0;
  int64_t FinishedMs = 0;  // 0 until verified or rejected
  int Attempts = 0;
  int64_t DemoBytes = 0;
};

// One player's score of a verified run, as the board lists it.
struct Score {
  int64_t RunId = 0;
  std::string Name;
  int64_t Points = 0;
  int Level = 0;
  int64_t DateMs = 0;  // when the run was verified
};

// A run handed to a worker to verify.
struct Job {
  int64_t Id = 0;
  int Attempts = 0;  // this claim included
  std::string Demo;
};

// What a verification came to. Scores go on the board only when Verified.
struct Verdict {
  bool Verified = false;
  std::string Reason;
  std::string Report;
  std::string Levels;  // the level file digest the run was played with
  std::string Set;     // the installed set of that level file, whose board it goes on
  int Rules = 0;
  std::vector<Score> Scores;  // RunId and DateMs are filled by the database
};

// A failure of the database itself (not of a request): the message says what.
struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Database {
 public:
  virtual ~Database() = default;
  // Stores a submitted demo as queued; returns its id.
  virtual int64_t AddRun(const std::string& demo, const std::string& address) = 0;
  // Takes the oldest run waiting for a verifier: queued, or claimed by a
  // worker whose lease of 'leaseMs' has run out (a server that died). A
  // run claimed 'maxAttempts' times already is rejected instead.
  virtual std::optional<Job> ClaimJob(const std::string& worker, int64_t leaseMs, int maxAttempts) = 0;
  // Records the verdict of a claimed run; false (and nothing written) when
  // 'worker' no longer holds the claim, so no run is decided twice.
  virtual bool FinishJob(int64_t id, const std::string& worker, const Verdict& verdict) = 0;
  virtual std::optional<RunRecord> GetRun(int64_t id) = 0;
  virtual std::optional<std::string> GetDemo(int64_t id) = 0;
  // The best 'limit' scores of verified runs on one set's level file and
  // rules version (the runs of databases older than sets are BRAMBO's).
  virtual std::vector<Score> Board(const std::string& set, const std::string& levels, int rules, int limit) = 0;
  // The newest rules version on the board of a set's level file, 0 when none.
  virtual int NewestRules(const std::string& set, const std::string& levels) = 0;
  // Deletes a run with its scores; false when there is no such run.
  virtual bool RemoveRun(int64_t id) = 0;
  // How many runs the database holds (for the operator and the tests).
  virtual int64_t CountRuns() = 0;
};

// Opens (and creates or migrates) the database named by 'where': a
// postgresql:// (or postgres://) URL, else an SQLite file. Throws
// DatabaseError, also for a database made by a newer server.
std::unique_ptr<Database> OpenDatabase(const std::string& where);

// The SQLite and PostgreSQL implementations, chosen by OpenDatabase.
std::unique_ptr<Database> OpenSqliteDatabase(const std::string& file);
std::unique_ptr<Database> OpenPostgresDatabase(const std::string& url);
