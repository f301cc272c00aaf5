// The runs in PostgreSQL, for servers on several machines sharing one
// queue: a worker claims a run with FOR UPDATE SKIP LOCKED, so two never
// take the same one, and the claim's time comes from the database's clock,
// so the machines' clocks need not agree.
#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>
#include <type_traits>

#include "server/database.h"

namespace {

// Each step brings the schema from the version before it to its own
// number; a database is never changed but by appending a step here.
const char* const Migrations[] = {
    R"(CREATE TABLE runs (
         id BIGSERIAL PRIMARY KEY,
         status TEXT NOT NULL DEFAULT 'queued',
         demo BYTEA NOT NULL,
         address TEXT NOT NULL,
         submitted_ms BIGINT NOT NULL,
         claimed_by TEXT,
         claimed_ms BIGINT,
         attempts INTEGER NOT NULL DEFAULT 0,
         finished_ms BIGINT NOT NULL DEFAULT 0,
         reason TEXT NOT NULL DEFAULT '',
         report TEXT NOT NULL DEFAULT '');
       CREATE INDEX runs_queue ON runs (id) WHERE status IN ('queued', 'verifying');
       CREATE TABLE scores (
         run_id BIGINT NOT NULL REFERENCES runs (id) ON DELETE CASCADE,
         player INTEGER NOT NULL,
         name TEXT NOT NULL,
         points BIGINT NOT NULL,
         level INTEGER NOT NULL,
         levels TEXT NOT NULL,
         rules INTEGER NOT NULL,
         date_ms BIGINT NOT NULL,
         PRIMARY KEY (run_id, player));
       CREATE INDEX scores_board ON scores (levels, rules, points DESC);)",
    // One board per level set: the scores before it were all the shipped set's.
    R"(ALTER TABLE scores ADD COLUMN level_set TEXT NOT NULL DEFAULT 'BRAMBO';
       DROP INDEX scores_board;
       CREATE INDEX scores_board ON scores (level_set, levels, rules, points DESC);)",
};
// Counts the steps, now 2, so appending a step raises the version by itself.
constexpr int SchemaVersion = int(sizeof Migrations / sizeof Migrations[0]);

// The database's clock in milliseconds, as SQL.
#define NOW_MS "(extract(epoch from clock_timestamp()) * 1000)::bigint"

// Connections are opened as needed, up to a bound, and kept for the next
// caller; one that broke is dropped rather than handed out again.
class Pool {
 public:
  explicit Pool(std::string url) : Url(std::move(url)) {}

  // Holds one connection while it lives and hands it back when destroyed, also when an exception
  // unwinds. It can be neither copied nor moved, so each Lease gives back exactly once.
  class Lease {
   public:
    Lease(Pool& pool, std::unique_ptr<pqxx::connection> c) : Owner(pool), C(std::move(c)) {}
    ~Lease() { Owner.GiveBack(std::move(C)); }
    pqxx::connection& operator*() { return *C; }

   private:
    Pool& Owner;
    std::unique_ptr<pqxx::connection> C;
  };

  Lease Take() {
    std::unique_lock<std::mutex> hold(Lock);
    // Waits without a time limit while 16 connections are lent out. Open counts lent and idle ones
    // together.
    Free.wait(hold, [&] { return !Idle.empty() || Open < MaxConnections; });
    if (!Idle.empty()) {
      auto c = std::move(Idle.back());
      Idle.pop_back();
      return Lease(*this, std::move(c));
    }
    // The slot is counted before the lock is let go, so two callers can't both take the last one.
    // Connecting then happens unlocked and doesn't hold up other callers.
    ++Open;
    hold.unlock();
    try {
      return Lease(*this, std::make_unique<pqxx::connection>(Url));
    } catch (const std::exception& e) {
      // No Lease exists yet to undo the count, so the null gives the slot back and wakes a waiter.
      GiveBack(nullptr);
      throw DatabaseError(std::string("PostgreSQL: ") + e.what());
    }
  }

 private:
  void GiveBack(std::unique_ptr<pqxx::connection> c) {
    std::lock_guard<std::mutex> hold(Lock);
    if (c != nullptr && c->is_open()) {
      Idle.push_back(std::move(c));
    } else {
      --Open;
    }
    // Either branch makes room for one caller, an idle connection or a free slot, so waking one is
    // enough.
    Free.notify_one();
  }

  static constexpr int MaxConnections = 16;
  std::string Url;
  std::mutex Lock;
  std::condition_variable Free;
  std::vector<std::unique_ptr<pqxx::connection>> Idle;
  int Open = 0;
};

std::string Bytes(const pqxx::field& field) { return pqxx::binarystring(field).str(); }

class PostgresDatabase : public Database {
 public:
  explicit PostgresDatabase(const std::string& url) : Connections(url) {
    // Migrating here means a wrong URL or a too new schema fails at opening, not at the first
    // request.
    Do([&](pqxx::work& w) { return Migrate(w); });
  }

  int64_t AddRun(const std::string& demo, const std::string& address) override {
    return Do([&](pqxx::work& w) {
      return w
          .exec_params1("INSERT INTO runs (demo, address, submitted_ms) VALUES ($1, $2, " NOW_MS ") RETURNING id",
                        pqxx::binarystring(demo.data(), demo.size()), address)[0]
          .as<int64_t>();
    });
  }

  std::optional<Job> ClaimJob(const std::string& worker, int64_t leaseMs, int maxAttempts) override {
    return Do([&](pqxx::work& w) -> std::optional<Job> {
      for (;;) {
        // The row lock lasts until Do commits, so no other server can take the run between this
        // SELECT and the UPDATE. With a lease of 60000 ms, a run claimed at 1000000 can be taken
        // again once the clock is past 1060000.
        const pqxx::result next = w.exec_params(
            "SELECT id, attempts FROM runs WHERE status = 'queued' OR (status = 'verifying' AND claimed_ms < " NOW_MS
            " - $1) ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED",
            leaseMs);
        // Do still commits after this return, which keeps the rejections made in earlier turns of
        // the loop.
        if (next.empty()) return std::nullopt;
        Job job{next[0][0].as<int64_t>(), next[0][1].as<int>() + 1, ""};
        // With maxAttempts 3, a row with 2 attempts gives 3 and is handed out; a row with 3 gives
        // 4 and is rejected, and the loop looks for the next one.
        if (job.Attempts > maxAttempts) {
          w.exec_params("UPDATE runs SET status = 'rejected', reason = $1, finished_ms = " NOW_MS
                        ", claimed_by = NULL WHERE id = $2",
                        "the verifier was stopped too often before it finished", job.Id);
          continue;
        }
        const pqxx::row claimed =
            w.exec_params1("UPDATE runs SET status = 'verifying', claimed_by = $1, claimed_ms = " NOW_MS
                           ", attempts = $2 WHERE id = $3 RETURNING demo",
                           worker, job.Attempts, job.Id);
        job.Demo = Bytes(claimed[0]);
        return job;
      }
    });
  }

  bool FinishJob(int64_t id, const std::string& worker, const Verdict& verdict) override {
    return Do([&](pqxx::work& w) {
      // The WHERE clause tests the claim in the same statement that ends it. A run already
      // decided, removed or claimed by another worker matches no row. A lease that ran out doesn't
      // by itself void the claim: until someone takes the run again, its worker may still finish
      // it.
      const pqxx::result done = w.exec_params(
          "UPDATE runs SET status = $1, reason = $2, report = $3, finished_ms = " NOW_MS
          ", claimed_by = NULL WHERE id = $4 AND status = 'verifying' AND claimed_by = $5 RETURNING finished_ms",
          verdict.Verified ? "verified" : "rejected", verdict.Reason, verdict.Report, id, worker);
      if (done.size() != 1) return false;
      if (!verdict.Verified) return true;
      // The scores carry the run's own finishing time instead of a second reading of the clock, so
      // the two agree.
      const int64_t now = done[0][0].as<int64_t>();
      for (size_t player = 0; player < verdict.Scores.size(); ++player) {
        const Score& score = verdict.Scores[player];
        // Players count from 1 in the order of Scores. A failing insert undoes the verdict too, as
        // Do then never reaches its commit.
        w.exec_params(
            "INSERT INTO scores (run_id, player, name, points, level, level_set, levels, rules, date_ms)"
            " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
            id, int(player + 1), score.Name, score.Points, score.Level, verdict.Set, verdict.Levels, verdict.Rules,
            now);
      }
      return true;
    });
  }

  std::optional<RunRecord> GetRun(int64_t id) override {
    return Do([&](pqxx::work& w) -> std::optional<RunRecord> {
      const pqxx::result r = w.exec_params(
          "SELECT status, reason, report, submitted_ms, finished_ms, attempts, octet_length(demo) FROM runs"
          " WHERE id = $1",
          id);
      if (r.empty()) return std::nullopt;
      const pqxx::row row = r[0];
      // Filled by position: the SELECT lists its columns in the order of RunRecord's fields after
      // Id.
      return RunRecord{id,
                       row[0].as<std::string>(),
                       row[1].as<std::string>(),
                       row[2].as<std::string>(),
                       row[3].as<int64_t>(),
                       row[4].as<int64_t>(),
                       row[5].as<int>(),
                       row[6].as<int64_t>()};
    });
  }

  std::optional<std::string> GetDemo(int64_t id) override {
    return Do([&](pqxx::work& w) -> std::optional<std::string> {
      const pqxx::result r = w.exec_params("SELECT demo FROM runs WHERE id = $1", id);
      if (r.empty()) return std::nullopt;
      return Bytes(r[0][0]);
    });
  }

  std::vector<Score> Board(const std::string& set, const std::string& levels, int rules, int limit) override {
    return Do([&](pqxx::work& w) {
      // Equal points go to the earlier verified run, then the lower run id, then the lower player.
      // The scores_board index starts with the filtered columns and then points, so it fits this
      // query.
      const pqxx::result r = w.exec_params(
          "SELECT run_id, name, points, level, date_ms FROM scores WHERE level_set = $1 AND levels = $2 AND rules = $3"
          " ORDER BY points DESC, date_ms, run_id, player LIMIT $4",
          set, levels, rules, limit);
      std::vector<Score> board;
      for (const pqxx::row& row : r)
        board.push_back(Score{row[0].as<int64_t>(), row[1].as<std::string>(), row[2].as<int64_t>(), row[3].as<int>(),
                              row[4].as<int64_t>()});
      return board;
    });
  }

  int NewestRules(const std::string& set, const std::string& levels) override {
    return Do([&](pqxx::work& w) {
      // An aggregate without GROUP BY yields one row even when nothing matches, which exec_params1
      // requires; coalesce turns its NULL into 0.
      return w
          .exec_params1("SELECT coalesce(max(rules), 0) FROM scores WHERE level_set = $1 AND levels = $2", set,
                        levels)[0]
          .as<int>();
    });
  }

  bool RemoveRun(int64_t id) override {
    // The scores go by ON DELETE CASCADE and aren't counted in affected_rows. A worker still
    // verifying the run then gets false from FinishJob.
    return Do([&](pqxx::work& w) { return w.exec_params("DELETE FROM runs WHERE id = $1", id).affected_rows() == 1; });
  }

  int64_t CountRuns() override {
    return Do([&](pqxx::work& w) { return w.exec1("SELECT count(*) FROM runs")[0].as<int64_t>(); });
  }

 private:
  // Runs 'body' in one transaction on a pooled connection and commits it;
  // every failure of the database comes out as DatabaseError.
  template <typename Body>
  std::invoke_result_t<Body, pqxx::work&> Do(Body body) {
    try {
      // Declared before the transaction so it is destroyed after it: when the body throws, the
      // rollback comes before the connection returns to the pool.
      auto lease = Connections.Take();
      pqxx::work w(*lease);
      // Returned only once the commit has succeeded, so no caller sees a result that wasn't
      // stored. A body has to return a value, as void can't be held here.
      auto result = body(w);
      w.commit();
      return result;
    } catch (const DatabaseError&) {
      // Already worded by Take or Migrate, so it mustn't get the prefix a second time.
      throw;
    } catch (const std::exception& e) {
      throw DatabaseError(std::string("PostgreSQL: ") + e.what());
    }
  }

  // Servers starting together take turns (the advisory lock), so each
  // step runs once.
  static int Migrate(pqxx::work& w) {
    // Held until the transaction ends; the number has to be the same in the servers that share the
    // database.
    w.exec("SELECT pg_advisory_xact_lock(2028)");
    w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // A new database has no row yet and counts as version 0.
    int version = w.exec1("SELECT coalesce(max(version), 0) FROM schema_version")[0].as<int>();
    if (version > SchemaVersion)
      throw DatabaseError("the database has schema version " + std::to_string(version) + "; this server knows up to " +
                          std::to_string(SchemaVersion));
    // A database at version 1 runs only Migrations[1], a new one runs both. PostgreSQL rolls back
    // schema changes too, so a failing step leaves the old schema and version.
    for (; version < SchemaVersion; ++version) w.exec(Migrations[version]);
    w.exec("DELETE FROM schema_version");
    w.exec_params("INSERT INTO schema_version (version) VALUES ($1)", SchemaVersion);
    // The value is there because Do needs a result; the constructor ignores it.
    return version;
  }

  Pool Connections;
};

}  // namespace

std::unique_ptr<Database> OpenPostgresDatabase(const std::string& url) {
  return std::make_unique<PostgresDatabase>(url);
}
