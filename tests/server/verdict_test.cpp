// What a verifier's exit and report come to, and the server's text
// escaping and request values.
#include <signal.h>

#include <gtest/gtest.h>

#include "server/rate_limit.h"
#include "server/site.h"
#include "server/text.h"
#include "server/verdict.h"

namespace {

const std::string Official = "909b893b8f7a0a88";
// The shipped set, a copy of the shipped levels (a set made in the editor
// and never changed), and the old levels kept as a retired level file.
const std::vector<InstalledSet> Sets = {{"BRAMBO", Official}, {"COPY", Official}, {"FIRST", "1111222233334444", true}};
// The tests change this text by searching for exact fragments, so its spacing and key order
// matter: a fragment that is not found makes std::string::replace throw. Its 16368 retraces lie
// under the 100000 that Limits allows.
const std::string Good =
    R"({"verified": true, "reason": "", "program": "game", "version": "1.0.0", "rules": 2, "levels": "909b893b8f7a0a88",
        "set": "BRAMBO", "players": [{"name": "ANN", "score": 1185, "level": 4, "lives": 3},
        {"name": "<b>", "score": 20, "level": 1, "lives": 0}], "halloffame": [], "retraces": 16368, "seconds": 233.5})";

VerifierRun Exited(int code, const std::string& output) {
  VerifierRun run;
  run.Started = true;
  run.ExitCode = code;
  run.Output = output;
  return run;
}

VerifierSetup Limits() {
  VerifierSetup setup;
  setup.CpuSeconds = 7;
  setup.TimeoutSeconds = 9;
  setup.MaxRetraces = 100000;
  return setup;
}

TEST(Verdict, AVerifiedReportOnTheOfficialLevelsPutsEveryPlayerOnTheBoard) {
  const Verdict v = JudgeRun(Exited(0, Good), Limits(), Sets);
  ASSERT_TRUE(v.Verified) << v.Reason;
  EXPECT_EQ(v.Levels, Official);
  EXPECT_EQ(v.Set, "BRAMBO");
  EXPECT_EQ(v.Rules, 2);
  // An ASSERT, because the lines below index into Scores and must not run on a shorter list.
  ASSERT_EQ(v.Scores.size(), 2u);
  EXPECT_EQ(v.Scores[0].Name, "ANN");
  EXPECT_EQ(v.Scores[0].Points, 1185);
  EXPECT_EQ(v.Scores[0].Level, 4);
  EXPECT_EQ(v.Scores[1].Name, "<b>");
}

// The board is the installed set's with the level file played; the
// recorded name decides only between sets of equal files. A game on a
// retired level file (the shipped levels of an older release) goes on the
// board of the set it was recorded on, when the server has that set: a
// retired file has no board of its own.
TEST(Verdict, ARunGoesOnTheBoardOfTheInstalledSetWithItsLevelFile) {
  // BRAMBO and COPY both hold Official, so the recorded name picks between them, in upper or lower
  // case; with the unknown name GONE the answer is BRAMBO, the first match in Sets. The retired
  // digest has no board, so there the recorded name must itself be an installed set: copy gives
  // COPY, while FIRST, itself retired, and GONE are refused. An empty Board stands for a refusal.
  const struct {
    std::string Levels, Recorded, Board;
  } cases[] = {
      {Official, "BRAMBO", "BRAMBO"},       {"1111222233334444", "BRAMBO", "BRAMBO"},
      {"1111222233334444", "copy", "COPY"}, {"1111222233334444", "FIRST", ""},
      {"1111222233334444", "GONE", ""},     {Official, "COPY", "COPY"},
      {Official, "copy", "COPY"},           {Official, "GONE", "BRAMBO"},
  };
  for (const auto& c : cases) {
    std::string report = Good;
    report.replace(report.find(Official), Official.size(), c.Levels);
    // 15 is the length of "set": "BRAMBO" with its quotes, colon and space; it has to change with
    // that fragment.
    report.replace(report.find(R"("set": "BRAMBO")"), 15, R"("set": ")" + c.Recorded + "\"");
    const Verdict v = JudgeRun(Exited(0, report), Limits(), Sets);
    if (c.Board.empty()) {
      EXPECT_FALSE(v.Verified) << c.Recorded;
      EXPECT_NE(v.Reason.find("not one of this server's sets"), std::string::npos) << v.Reason;
      continue;
    }
    ASSERT_TRUE(v.Verified) << v.Reason;
    EXPECT_EQ(v.Set, c.Board) << c.Levels << " " << c.Recorded;
    EXPECT_EQ(v.Levels, c.Levels);
  }
}

TEST(Verdict, EverythingElseIsRejectedWithItsReason) {
  const auto with = [](const std::string& from, const std::string& to) {
    std::string report = Good;
    report.replace(report.find(from), from.size(), to);
    return report;
  };
  // none is not made by Exited, so its Started is not set to true, and its Error supplies the end
  // of the reason.
  VerifierRun cpu = Exited(-1, ""), crashed = Exited(-1, ""), late = Exited(-1, ""), none;
  cpu.Signal = SIGXCPU;
  crashed.Signal = SIGSEGV;
  late.TimedOut = true;
  none.Error = "no such program";
  // 100001 is one retrace over the limit. Dropping rules leaves valid JSON that lacks a field, so
  // it counts as incomplete, while a report cut after 40 characters cannot be parsed and counts as
  // unreadable.
  const struct {
    VerifierRun Run;
    std::string Reason;
  } cases[] = {
      {Exited(1,
              with(R"("verified": true, "reason": "")", R"("verified": false, "reason": "The demo went out of step")")),
       "The demo went out of step"},
      {Exited(1, Good), "the replay did not go as recorded"},  // a report that contradicts its exit code
      {Exited(0, with("909b893b8f7a0a88", "0123456789abcdef")),
       "the game was played on another level file (0123456789abcdef), not one of this server's sets"},
      {Exited(0, with(R"("program": "game")", R"("program": "editor")")), "the demo was not recorded in the game"},
      {Exited(0, with("16368", "100001")), "the game is longer than 100000 retraces"},
      {Exited(0, with(R"("score": 1185)", R"("score": "lots")")), "the verifier's report is incomplete"},
      {Exited(0, with(R"("rules": 2,)", "")), "the verifier's report is incomplete"},
      {Exited(0, "not json at all"), "the verifier gave no readable report (exit code 0)"},
      {Exited(0, Good.substr(0, 40)), "the verifier gave no readable report (exit code 0)"},
      {cpu, "the replay used more than 7 seconds of processor time"},
      {crashed, "the verifier ended on signal " + std::to_string(SIGSEGV)},
      {late, "the replay took longer than 9 seconds"},
      {none, "the verifier could not be started: no such program"},
  };
  for (const auto& c : cases) {
    const Verdict v = JudgeRun(c.Run, Limits(), Sets);
    EXPECT_FALSE(v.Verified) << c.Reason;
    EXPECT_EQ(v.Reason, c.Reason);
    // No scores may come with a refusal, even where the report lists two players.
    EXPECT_TRUE(v.Scores.empty());
  }
}

TEST(Text, StrangersTextIsEscapedForWhereItGoes) {
  EXPECT_EQ(HtmlEscape("<script>alert('x')</script> & \"q\""),
            "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;");
  EXPECT_EQ(UrlEncode("http://h/runs/1.dem?a=b&c"), "http%3A%2F%2Fh%2Fruns%2F1.dem%3Fa%3Db%26c");
  EXPECT_EQ(JsonForWeb(R"({"name":"</script><b>&"})"), R"({"name":"\u003c/script\u003e\u003cb\u003e\u0026"})");
  // Zero gives an empty string and not a date in 1970; the next value is in milliseconds, so its
  // last three digits become .250.
  EXPECT_EQ(IsoDate(0), "");
  EXPECT_EQ(IsoDate(1798204500250), "2026-12-25T13:15:00.250Z");
}

TEST(Text, RequestValuesAreTakenOnlyInTheirOwnForm) {
  EXPECT_EQ(ParseRunId("42"), 42);
  // 0 doubles as the refusal, so it is no valid id itself. A leading zero, a sign, an exponent, a
  // space or trailing text refuses the whole value; the digits before it are not used.
  for (const char* bad : {"", "0", "042", "-1", "1e3", "4 2", "1;DROP", "9999999999999999"})
    EXPECT_EQ(ParseRunId(bad), 0) << bad;
  EXPECT_EQ(ParseRules("2"), 2);
  EXPECT_EQ(ParseRules("10000"), 0);
  EXPECT_TRUE(IsLevelsDigest("909b893b8f7a0a88"));
  for (const char* bad : {"909B893B8F7A0A88", "909b893b8f7a0a8", "909b893b8f7a0a88a", "<script>abcdefgh"})
    EXPECT_FALSE(IsLevelsDigest(bad)) << bad;
}

TEST(RateLimit, ABurstThenOneEveryMinuteOverTheRate) {
  RateLimit limit(3);
  const auto t0 = RateLimit::Clock::now();
  int retry = 0;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limit.Allow("a", t0, retry));
  EXPECT_FALSE(limit.Allow("a", t0, retry));
  // At 3 a minute, one try comes back every 60 / 3 = 20 seconds, so 19 seconds is still too early
  // and 40 is enough.
  EXPECT_EQ(retry, 20);
  EXPECT_TRUE(limit.Allow("b", t0, retry));  // every address has its own
  EXPECT_FALSE(limit.Allow("a", t0 + std::chrono::seconds(19), retry));
  EXPECT_TRUE(limit.Allow("a", t0 + std::chrono::seconds(40), retry));
  // A rate of 0 switches the limit off.
  RateLimit none(0);
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(none.Allow("a", t0, retry));
}

}  // namespace
