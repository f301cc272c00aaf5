// The runs in one SQLite file, for a server on one machine: one connection
// behind a lock (the file's own locks keep --remove from another process
// safe), write-ahead logging so readers never wait for the queue.
#include <sqlite3.h>

#include <chrono>
#include <mutex>

#include "server/database.h"

namespace {

// Each step brings the schema from the version before it to its own
// number; a database is never changed but by appending a step here.
const char* const Migrations[] = {
    R"(CREATE TABLE runs (
         id INTEGER PRIMARY KEY AUTOINCREMENT,
         status TEXT NOT NULL DEFAULT 'queued',
         demo BLOB NOT NULL,
         address TEXT NOT NULL,
         submitted_ms INTEGER NOT NULL,
         claimed_by TEXT,
         claimed_ms INTEGER,
         attempts INTEGER NOT NULL DEFAULT 0,
         finished_ms INTEGER NOT NULL DEFAULT 0,
         reason TEXT NOT NULL DEFAULT '',
         report TEXT NOT NULL DEFAULT '');
       CREATE INDEX runs_queue ON runs (status, id);
       CREATE TABLE scores (
         run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,
         player INTEGER NOT NULL,
         name TEXT NOT NULL,
         points INTEGER NOT NULL,
         level INTEGER NOT NULL,
         levels TEXT NOT NULL,
         rules INTEGER NOT NULL,
         date_ms INTEGER NOT NULL,
         PRIMARY KEY (run_id, player));
       CREATE INDEX scores_board ON scores (levels, rules, points DESC);)",
    // One board per level set: the scores before it were all the shipped set's.
    R"(ALTER TABLE scores ADD COLUMN level_set TEXT NOT NULL DEFAULT 'BRAMBO';
       DROP INDEX scores_board;
       CREATE INDEX scores_board ON scores (level_set, levels, rules, points DESC);)",
};
constexpr int SchemaVersion = int(sizeof Migrations / sizeof Migrations[0]);

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One prepared statement; values are bound by position, never spliced
// into the text.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : Db(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &S, nullptr) != SQLITE_OK) Fail();
  }
  ~Statement() { sqlite3_finalize(S); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int64_t value) {
    // SQLite numbers parameters from 1, hence the increment first. The calls must come in the
    // order of the question marks.
    Check(sqlite3_bind_int64(S, ++Bound, value));
    return *this;
  }
  Statement& Bind(const std::string& text) {
    // SQLITE_TRANSIENT has SQLite copy the bytes, so the string need not live until Step.
    Check(sqlite3_bind_text(S, ++Bound, text.data(), int(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // Binding demos as a blob rather than text matters to GetRun: length() counts the bytes of a
  // blob, but of a text only the characters before the first zero byte.
  Statement& BindBlob(const std::string& bytes) {
    Check(sqlite3_bind_blob(S, ++Bound, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // The next row: true while there is one.
  bool Step() {
    const int rc = sqlite3_step(S);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  void Run() {
    while (Step()) {
    }
  }
  int64_t Int(int column) { return sqlite3_column_int64(S, column); }
  std::string Text(int column) {
    // Read as a blob with its length, so zero bytes survive and one method serves both text and
    // demos. SQLite gives a null pointer for NULL and for an empty blob; both become an empty
    // string.
    const void* data = sqlite3_column_blob(S, column);
    return data == nullptr ? "" : std::string(static_cast<const char*>(data), size_t(sqlite3_column_bytes(S, column)));
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) Fail();
  }
  [[noreturn]] void Fail() { throw DatabaseError(std::string("SQLite: ") + sqlite3_errmsg(Db)); }
  sqlite3* Db;
  sqlite3_stmt* S = nullptr;
  int Bound = 0;
};

class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(const std::string& file) {
    // NOMUTEX turns off SQLite's own locking of the connection, so each public method must hold
    // Lock while it uses Db.
    if (sqlite3_open_v2(file.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
      // SQLite usually hands back a handle even when opening fails, to carry the message, and it
      // still has to be closed.
      const std::string why = Db != nullptr ? sqlite3_errmsg(Db) : "out of memory";
      sqlite3_close(Db);
      throw DatabaseError("cannot open the database " + file + ": " + why);
    }
    // Waits up to 10 seconds for another process's lock before a statement fails as busy.
    sqlite3_busy_timeout(Db, 10000);
    try {
      // Foreign keys are set per connection and are normally off; without them RemoveRun would
      // leave the scores behind. They can't be switched inside a transaction, so this comes before
      // Migrate. With WAL, NORMAL may lose the latest commits at a power cut but keeps the file
      // consistent.
      Exec("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL;");
      Migrate();
    } catch (const DatabaseError&) {
      sqlite3_close(Db);  // no destructor runs for a constructor that throws
      throw;
    }
  }
  ~SqliteDatabase() override { sqlite3_close(Db); }

  int64_t AddRun(const std::string& demo, const std::string& address) override {
    std::lock_guard<std::mutex> hold(Lock);
    Statement s(Db, "INSERT INTO runs (demo, address, submitted_ms) VALUES (?, ?, ?)");
    s.BindBlob(demo).Bind(address).Bind(NowMs()).Run();
    // This is the id of the connection's latest insert, which is the one above because Lock is
    // still held.
    return sqlite3_last_insert_rowid(Db);
  }

  std::optional<Job> ClaimJob(const std::string& worker, int64_t leaseMs, int maxAttempts) override {
    std::lock_guard<std::mutex> hold(Lock);
    // Destruction runs backwards: statements are finalized first, then an uncommitted transaction
    // rolls back, then Lock opens. Keep the declarations in this order.
    Transaction t(*this);
    const int64_t now = NowMs();
    for (;;) {
      Statement next(
          Db,
          "SELECT id, attempts FROM runs WHERE status = 'queued' OR (status = 'verifying' AND claimed_ms < ?)"
          " ORDER BY id LIMIT 1");
      // With now at 1060001 and a lease of 60000, the bound is 1000001: a claim made at 1000000
      // has run out, one made at 1000001 hasn't.
      if (!next.Bind(now - leaseMs).Step()) {
        // Runs rejected in earlier turns of the loop are kept by this commit.
        t.Commit();
        return std::nullopt;
      }
      Job job{next.Int(0), int(next.Int(1)) + 1, ""};
      // The count includes this claim: with maxAttempts 3, a run with 3 claims behind it comes to
      // 4 and is rejected.
      if (job.Attempts > maxAttempts) {
        Statement give(Db,
                       "UPDATE runs SET status = 'rejected', reason = ?, finished_ms = ?, claimed_by = NULL"
                       " WHERE id = ?");
        give.Bind(std::string("the verifier was stopped too often before it finished")).Bind(now).Bind(job.Id).Run();
        continue;
      }
      Statement claim(Db,
                      "UPDATE runs SET status = 'verifying', claimed_by = ?, claimed_ms = ?, attempts = ?"
                      " WHERE id = ? RETURNING demo");
      claim.Bind(worker).Bind(now).Bind(job.Attempts).Bind(job.Id);
      if (claim.Step()) job.Demo = claim.Text(0);
      // Runs the UPDATE to its end after its RETURNING row, because SQLite refuses to commit while
      // a writing statement is unfinished.
      claim.Run();
      t.Commit();
      return job;
    }
  }

  bool FinishJob(int64_t id, const std::string& worker, const Verdict& verdict) override {
    std::lock_guard<std::mutex> hold(Lock);
    Transaction t(*this);
    const int64_t now = NowMs();
    Statement finish(Db,
                     "UPDATE runs SET status = ?, reason = ?, report = ?, finished_ms = ?, claimed_by = NULL"
                     " WHERE id = ? AND status = 'verifying' AND claimed_by = ?");
    finish.Bind(std::string(verdict.Verified ? "verified" : "rejected"))
        .Bind(verdict.Reason)
        .Bind(verdict.Report)
        .Bind(now)
        .Bind(id)
        .Bind(worker)
        .Run();
    // No row changes when the run is gone, already decided or held by another worker. An overdue
    // worker still succeeds as long as nobody has claimed the run again.
    if (sqlite3_changes(Db) != 1) return false;  // the transaction rolls back
    if (verdict.Verified) {
      for (size_t player = 0; player < verdict.Scores.size(); ++player) {
        const Score& score = verdict.Scores[player];
        Statement add(Db,
                      "INSERT INTO scores (run_id, player, name, points, level, level_set, levels, rules, date_ms)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Players are numbered from 1 in the order of Scores, and one reading of the clock dates
        // both the run and its scores.
        add.Bind(id)
            .Bind(int64_t(player + 1))
            .Bind(score.Name)
            .Bind(score.Points)
            .Bind(int64_t(score.Level))
            .Bind(verdict.Set)
            .Bind(verdict.Levels)
            .Bind(int64_t(verdict.Rules))
            .Bind(now)
            .Run();
      }
    }
    t.Commit();
    return true;
  }

  std::optional<RunRecord> GetRun(int64_t id) override {
    std::lock_guard<std::mutex> hold(Lock);
    Statement s(Db,
                "SELECT status, reason, report, submitted_ms, finished_ms, attempts, length(demo) FROM runs"
                " WHERE id = ?");
    if (!s.Bind(id).Step()) return std::nullopt;
    return RunRecord{id, s.Text(0), s.Text(1), s.Text(2), s.Int(3), s.Int(4), int(s.Int(5)), s.Int(6)};
  }

  std::optional<std::string> GetDemo(int64_t id) override {
    std::lock_guard<std::mutex> hold(Lock);
    Statement s(Db, "SELECT demo FROM runs WHERE id = ?");
    if (!s.Bind(id).Step()) return std::nullopt;
    return s.Text(0);
  }

  std::vector<Score> Board(const std::string& set, const std::string& levels, int rules, int limit) override {
    std::lock_guard<std::mutex> hold(Lock);
    // Ties go to the earlier date, then the lower run id, then the lower player: of two runs with
    // 500 points, the one verified first stands higher.
    Statement s(
        Db,
        "SELECT run_id, name, points, level, date_ms FROM scores WHERE level_set = ? AND levels = ? AND rules = ?"
        " ORDER BY points DESC, date_ms, run_id, player LIMIT ?");
    s.Bind(set).Bind(levels).Bind(int64_t(rules)).Bind(int64_t(limit));
    std::vector<Score> board;
    while (s.Step()) board.push_back(Score{s.Int(0), s.Text(1), s.Int(2), int(s.Int(3)), s.Int(4)});
    return board;
  }

  int NewestRules(const std::string& set, const std::string& levels) override {
    std::lock_guard<std::mutex> hold(Lock);
    Statement s(Db, "SELECT coalesce(max(rules), 0) FROM scores WHERE level_set = ? AND levels = ?");
    return s.Bind(set).Bind(levels).Step() ? int(s.Int(0)) : 0;
  }

  bool RemoveRun(int64_t id) override {
    std::lock_guard<std::mutex> hold(Lock);
    Statement s(Db, "DELETE FROM runs WHERE id = ?");
    s.Bind(id).Run();
    // Counts the run alone: rows deleted by the cascade to scores aren't included in
    // sqlite3_changes.
    return sqlite3_changes(Db) == 1;
  }

  int64_t CountRuns() override {
    std::lock_guard<std::mutex> hold(Lock);
    Statement s(Db, "SELECT count(*) FROM runs");
    return s.Step() ? s.Int(0) : 0;
  }

 private:
  // BEGIN IMMEDIATE takes the write lock at once, so a claim never finds
  // the file changed under it by another process; rolled back unless committed.
  class Transaction {
   public:
    explicit Transaction(SqliteDatabase& db) : Db(db) { Db.Exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
      // Calls SQLite directly because Exec can throw, which a destructor mustn't do.
      if (!Done) sqlite3_exec(Db.Db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
      Db.Exec("COMMIT");
      // Set only after COMMIT succeeded, so when that throws the destructor still rolls back.
      Done = true;
    }

   private:
    SqliteDatabase& Db;
    bool Done = false;
  };

  void Exec(const char* sql) {
    char* error = nullptr;
    // sqlite3_exec runs a whole list of statements, as the migration steps need; Statement would
    // prepare only the first.
    if (sqlite3_exec(Db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error != nullptr ? error : sqlite3_errmsg(Db);
      sqlite3_free(error);
      throw DatabaseError("SQLite: " + why);
    }
  }

  void Migrate() {
    // Two processes opening one file at once take turns here: the second reads the version only
    // after the first has committed, and finds no step left to run.
    Transaction t(*this);
    Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    int version = 0;
    {
      // The block finalizes this SELECT before the steps run, because SQLite won't drop an index
      // while a statement on the connection is still reading. On an empty table max is NULL, which
      // Int reads as 0.
      Statement s(Db, "SELECT max(version) FROM schema_version");
      if (s.Step()) version = int(s.Int(0));
    }
    if (version > SchemaVersion)
      throw DatabaseError("the database has schema version " + std::to_string(version) + "; this server knows up to " +
                          std::to_string(SchemaVersion));
    // Version 0 runs both steps, version 1 only Migrations[1]. They share one transaction with the
    // version row, so a failure leaves the old schema and number.
    for (; version < SchemaVersion; ++version) Exec(Migrations[version]);
    Exec("DELETE FROM schema_version");
    Statement s(Db, "INSERT INTO schema_version (version) VALUES (?)");
    s.Bind(int64_t(SchemaVersion)).Run();
    t.Commit();
  }

  sqlite3* Db = nullptr;
  std::mutex Lock;
};

}  // namespace

std::unique_ptr<Database> OpenSqliteDatabase(const std::string& file) { return std::make_unique<SqliteDatabase>(file); }
