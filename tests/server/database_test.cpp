// The queue and the board on a real SQLite file (PostgreSQL's are run by
// server_test.py against a cluster it starts), and the pages over HTTP.
#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "server/database.h"
#include "server/site.h"

namespace {

// Runs each test on a fresh SQLite file in its own temporary directory. A run enters with AddRun,
// is taken under a worker's name with ClaimJob and is settled by FinishJob, whose verdict puts
// scores where Board finds them. A claim must therefore come before a verdict, and a board read
// must name the same set, levels and rules as the verdict. Two tests also use raw SQLite calls to
// prepare files that OpenDatabase has to judge, and the last one reads the pages through a local
// HTTP server.
class SqliteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/server-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Dir = dir;
    File = Dir + "/runs.db";
    Db = OpenDatabase(File);
  }
  void TearDown() override {
    // Close the database before its files go. The -wal and -shm side files may not exist, so
    // unlink's result is ignored; rmdir needs the directory empty.
    Db.reset();
    for (const char* end : {"", "-wal", "-shm"}) unlink((File + end).c_str());
    rmdir(Dir.c_str());
  }
  // Levels, Set and Rules together choose the board, so a test that changes one of them moves the
  // scores to a different board.
  static Verdict Proven(std::vector<Score> scores) {
    Verdict v;
    v.Verified = true;
    v.Levels = "909b893b8f7a0a88";
    v.Set = "BRAMBO";
    v.Rules = 2;
    v.Scores = std::move(scores);
    return v;
  }
  std::string Dir, File;
  std::unique_ptr<Database> Db;
};

TEST_F(SqliteTest, ANewerSchemaIsRefusedAndAKnownOneOpens) {
  Db->AddRun("BRAMDEMO1", "127.0.0.1");
  // Without this reset the assignment would open the file a second time before the old handle is
  // closed.
  Db.reset();
  Db = OpenDatabase(File);
  EXPECT_EQ(Db->CountRuns(), 1);
  Db.reset();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(File.c_str(), &raw), SQLITE_OK);
  // The version is changed while no Database is open, so only the check made on opening can notice
  // it.
  ASSERT_EQ(sqlite3_exec(raw, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(raw);
  EXPECT_THROW(OpenDatabase(File), DatabaseError);
}

// A database of the server before level sets: its scores stay, on the
// shipped set's board.
TEST_F(SqliteTest, ADatabaseFromBeforeSetsKeepsItsScoresOnTheShippedBoard) {
  // SetUp has already created a file with the current schema; it has to go so that the old tables
  // can be built from nothing.
  Db.reset();
  unlink(File.c_str());
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(File.c_str(), &raw), SQLITE_OK);
  // sqlite3_exec stops at the first failing statement, so one SQLITE_OK covers them all. The
  // score's run_id of 1 relies on the run inserted just before it being the table's first row.
  ASSERT_EQ(
      sqlite3_exec(raw,
                   "CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (1);"
                   "CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL DEFAULT 'queued',"
                   " demo BLOB NOT NULL, address TEXT NOT NULL, submitted_ms INTEGER NOT NULL, claimed_by TEXT,"
                   " claimed_ms INTEGER, attempts INTEGER NOT NULL DEFAULT 0, finished_ms INTEGER NOT NULL DEFAULT 0,"
                   " reason TEXT NOT NULL DEFAULT '', report TEXT NOT NULL DEFAULT '');"
                   "CREATE INDEX runs_queue ON runs (status, id);"
                   "CREATE TABLE scores (run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
                   " player INTEGER NOT NULL, name TEXT NOT NULL, points INTEGER NOT NULL, level INTEGER NOT NULL,"
                   " levels TEXT NOT NULL, rules INTEGER NOT NULL, date_ms INTEGER NOT NULL,"
                   " PRIMARY KEY (run_id, player));"
                   "CREATE INDEX scores_board ON scores (levels, rules, points DESC);"
                   "INSERT INTO runs (status, demo, address, submitted_ms) VALUES ('verified', 'BRAMDEMO', 'a', 1);"
                   "INSERT INTO scores VALUES (1, 1, 'ANN', 1185, 4, '909b893b8f7a0a88', 2, 2);",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(raw);
  Db = OpenDatabase(File);
  // The old scores table has no column for the set, so finding ANN under BRAMBO and nothing under
  // FIRST shows that opening the file supplied it.
  const std::vector<Score> board = Db->Board("BRAMBO", "909b893b8f7a0a88", 2, 100);
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].Name, "ANN");
  EXPECT_EQ(board[0].Points, 1185);
  EXPECT_TRUE(Db->Board("FIRST", "909b893b8f7a0a88", 2, 100).empty());
  EXPECT_EQ(Db->GetRun(1)->Status, "verified");
}

TEST_F(SqliteTest, EachRunIsClaimedOnceAndDecidedOnlyByItsHolder) {
  const int64_t first = Db->AddRun("BRAMDEMO-first", "a"), second = Db->AddRun("BRAMDEMO-second", "b");
  const auto a = Db->ClaimJob("a", 60000, 3), b = Db->ClaimJob("b", 60000, 3);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->Id, first);
  EXPECT_EQ(a->Demo, "BRAMDEMO-first");
  EXPECT_EQ(b->Id, second);
  EXPECT_FALSE(Db->ClaimJob("c", 60000, 3));  // both are held
  // Worker b holds the second run, not this one, so its verdict must change nothing and leave the
  // run open for a.
  EXPECT_FALSE(Db->FinishJob(first, "b", Proven({})));
  EXPECT_TRUE(Db->FinishJob(first, "a", Proven({{0, "ANN", 1185, 4, 0}})));
  EXPECT_FALSE(Db->FinishJob(first, "a", Proven({{0, "ANN", 1185, 4, 0}})));  // decided already
  EXPECT_EQ(Db->GetRun(first)->Status, "verified");
  EXPECT_EQ(Db->GetRun(second)->Status, "verifying");
  EXPECT_EQ(Db->Board("BRAMBO", "909b893b8f7a0a88", 2, 100).size(), 1u);
}

TEST_F(SqliteTest, AClaimWhoseLeaseRanOutIsTakenOverUntilItHasBeenTriedTooOften) {
  const int64_t id = Db->AddRun("BRAMDEMO", "a");
  // A lease of 0 has run out once the millisecond clock moves on, which the 2 ms sleep ensures.
  // With a limit of 2 tries, this claim is the first and "alive" makes the last.
  ASSERT_TRUE(Db->ClaimJob("dead", 0, 2));
  usleep(2000);
  const auto again = Db->ClaimJob("alive", 0, 2);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Id, id);
  EXPECT_EQ(again->Attempts, 2);
  EXPECT_FALSE(Db->FinishJob(id, "dead", Proven({})));  // the first holder came back too late
  usleep(2000);
  // Both tries are used up, so no job is handed out and the run is afterwards found rejected, with
  // a reason.
  EXPECT_FALSE(Db->ClaimJob("third", 0, 2));
  const auto run = Db->GetRun(id);
  EXPECT_EQ(run->Status, "rejected");
  EXPECT_EQ(run->Reason, "the verifier was stopped too often before it finished");
}

TEST_F(SqliteTest, TheBoardIsBestFirstPerSetLevelFileAndRulesAndRemovalTakesTheScoresAlong) {
  const int64_t one = Db->AddRun("BRAMDEMO1", "a"), two = Db->AddRun("BRAMDEMO2", "a");
  const int64_t other = Db->AddRun("BRAMDEMO3", "a"), copy = Db->AddRun("BRAMDEMO4", "a");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Db->ClaimJob("w", 60000, 3));
  // OLD and SET have far more points than the rest, so a board that ignored rules or set would
  // show them first and fail the name check.
  Verdict otherRules = Proven({{0, "OLD", 99999, 9, 0}});
  otherRules.Rules = 1;
  Verdict otherSet = Proven({{0, "SET", 88888, 9, 0}});
  otherSet.Set = "COPY";  // the same level file under another name
  ASSERT_TRUE(Db->FinishJob(one, "w", Proven({{0, "ANN", 500, 2, 0}, {0, "BOB", 900, 3, 0}})));
  ASSERT_TRUE(Db->FinishJob(two, "w", Proven({{0, "CID", 700, 2, 0}})));
  ASSERT_TRUE(Db->FinishJob(other, "w", otherRules));
  ASSERT_TRUE(Db->FinishJob(copy, "w", otherSet));
  ASSERT_EQ(Db->Board("COPY", "909b893b8f7a0a88", 2, 100).size(), 1u);
  EXPECT_EQ(Db->Board("COPY", "909b893b8f7a0a88", 2, 100)[0].Name, "SET");
  std::vector<std::string> names;
  for (const Score& s : Db->Board("BRAMBO", "909b893b8f7a0a88", 2, 100)) names.push_back(s.Name);
  // 900, 700, 500: CID's run falls between the two scores of the other run, so the order is by
  // points and not by run.
  EXPECT_EQ(names, (std::vector<std::string>{"BOB", "CID", "ANN"}));
  EXPECT_EQ(Db->Board("BRAMBO", "909b893b8f7a0a88", 2, 2).size(), 2u);
  EXPECT_EQ(Db->NewestRules("BRAMBO", "909b893b8f7a0a88"), 2);
  EXPECT_EQ(Db->NewestRules("BRAMBO", "0123456789abcdef"), 0);
  // This run brought both ANN and BOB, so of three scores only CID's stays.
  EXPECT_TRUE(Db->RemoveRun(one));
  EXPECT_FALSE(Db->RemoveRun(one));
  EXPECT_EQ(Db->Board("BRAMBO", "909b893b8f7a0a88", 2, 100).size(), 1u);
  EXPECT_FALSE(Db->GetDemo(one));
}

// The pages and the API over a real socket: a stranger's name is text.
TEST_F(SqliteTest, NamesAreEscapedInEveryPageAndAnswer) {
  const int64_t id = Db->AddRun("BRAMDEMO-hostile", "a");
  ASSERT_TRUE(Db->ClaimJob("w", 60000, 3));
  Verdict v = Proven({{0, "<script>alert(1)</script>", 4200, 5, 0}});
  // The name is placed in the report as well as in the score, so output built from either one is
  // covered.
  v.Report = R"({"players": [{"name": "<script>alert(1)</script>", "score": 4200, "level": 5, "lives": 0}]})";
  ASSERT_TRUE(Db->FinishJob(id, "w", v));

  SiteSettings settings;
  settings.Sets = {{"BRAMBO", "909b893b8f7a0a88"}};
  settings.WatchUrl = "https://play.example/?demo={demo}";
  settings.PublicUrl = "https://scores.example";
  Site site{*Db, settings, RateLimit(0), [] {}};
  httplib::Server server;
  SetUpSite(server, site);
  // The system picks a free port, which is known here before the serving thread starts.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  httplib::Client client("127.0.0.1", port);
  for (const std::string path : {"/", "/runs/1", "/api/board", "/api/runs/1"}) {
    const auto got = client.Get(path.c_str());
    ASSERT_TRUE(got) << path;
    EXPECT_EQ(got->status, 200) << path;
    EXPECT_EQ(got->body.find("<script>"), std::string::npos) << path;
    const bool json = path.rfind("/api/", 0) == 0;
    // Looking for the escaped form too proves that the name is really shown, not just left out.
    EXPECT_NE(got->body.find(json ? "\\u003cscript\\u003e" : "&lt;script&gt;"), std::string::npos) << path;
  }
  const auto page = client.Get("/runs/1");
  // The demo's address is percent-encoded as a whole, ":" as %3A and "/" as %2F, so it stays a
  // single query value.
  EXPECT_NE(page->body.find("href=\"https://play.example/?demo=https%3A%2F%2Fscores.example%2Fruns%2F1.dem\""),
            std::string::npos);
  const auto demo = client.Get("/runs/1.dem");
  EXPECT_EQ(demo->body, "BRAMDEMO-hostile");
  // stop makes listen_after_bind return; without it join would wait forever, and a thread
  // destroyed unjoined ends the program.
  server.stop();
  serving.join();
}

}  // namespace
