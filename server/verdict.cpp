/*
 * Turns the outcome of one verifier process into a verdict that can be stored and shown. JudgeRun
 * parses the report out of the child's output and takes it through a chain of checks; the first
 * that fails ends in Rejected with a sentence for people, and once a report could be read its text
 * goes along. Failure supplies that sentence when there is no report, and SetPlayed ties the level
 * file's digest to an installed set. The scores are gathered last, from a report that has passed
 * the earlier checks.
 */
#include "server/verdict.h"

#include <signal.h>
#include <strings.h>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

Verdict Rejected(const std::string& reason, const std::string& report = "") {
  Verdict v;
  v.Reason = reason;
  v.Report = report;
  return v;
}

// Why the child did not come back with a report.
std::string Failure(const VerifierRun& run, const VerifierSetup& setup) {
  if (!run.Started) return "the verifier could not be started: " + run.Error;
  if (run.TimedOut) return "the replay took longer than " + std::to_string(setup.TimeoutSeconds) + " seconds";
  // The soft processor limit raises SIGXCPU, the hard one a second later SIGKILL, so both mean the
  // same here.
  if (run.Signal == SIGXCPU || run.Signal == SIGKILL)
    return "the replay used more than " + std::to_string(setup.CpuSeconds) + " seconds of processor time";
  if (run.Signal != 0) return "the verifier ended on signal " + std::to_string(run.Signal);
  std::string last = run.Error;  // the verifier's last words, if any
  while (!last.empty() && (last.back() == '\n' || last.back() == ' ')) last.pop_back();
  // Without a newline rfind gives npos, and npos + 1 wraps to 0, so the whole text stays; "a\nb"
  // ends as "b".
  last = last.substr(last.rfind('\n') + 1);
  return "the verifier gave no readable report (exit code " + std::to_string(run.ExitCode) + ")" +
         (last.empty() ? "" : ": " + last);
}

// The report is one JSON object; anything the program printed before it
// (it should print nothing else) is skipped.
json Report(const std::string& output) {
  const size_t start = output.find('{');
  if (start == std::string::npos) return json();
  // With exceptions off, bad JSON or text after the object gives a discarded value, which then
  // fails is_object() in JudgeRun.
  return json::parse(output.begin() + long(start), output.end(), nullptr, false);
}

// On a missing key or a wrong type 'value' keeps what it had, so an optional field can be read
// over its default.
template <typename T>
bool Get(const json& object, const char* key, T& value) {
  const auto it = object.find(key);
  if (it == object.end()) return false;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!it->is_boolean()) return false;
  } else {
    // A number written 12.0 is a float to the parser and is refused.
    if (!it->is_number_integer()) return false;
  }
  value = it->get<T>();
  return true;
}

}  // namespace

// The result points into 'sets' and holds as long as that vector is left unchanged.
const InstalledSet* SetPlayed(const std::vector<InstalledSet>& sets, const std::string& levels,
                              const std::string& recorded) {
  const InstalledSet* found = nullptr;
  bool retired = false;
  for (const InstalledSet& set : sets) {
    if (set.Digest != levels) continue;
    retired |= set.Retired;
    if (set.Retired) continue;
    if (strcasecmp(set.Name.c_str(), recorded.c_str()) == 0) return &set;
    // The first live set with this file is the fallback when no name matches.
    if (found == nullptr) found = &set;
  }
  if (found != nullptr || !retired) return found;
  // The file belongs to retired sets alone, so the recorded name picks a live set although its
  // digest differs.
  for (const InstalledSet& set : sets)
    if (!set.Retired && strcasecmp(set.Name.c_str(), recorded.c_str()) == 0) return &set;
  return nullptr;
}

Verdict JudgeRun(const VerifierRun& run, const VerifierSetup& setup, const std::vector<InstalledSet>& sets) {
  const json report = run.Started && !run.TimedOut && run.Signal == 0 ? Report(run.Output) : json();
  if (!report.is_object()) return Rejected(Failure(run, setup));
  // Invalid UTF-8 is replaced, where the default handler would throw.
  const std::string kept = report.dump(-1, ' ', false, json::error_handler_t::replace);
  bool verified = false;
  std::string reason, program, levels, recordedSet;
  int64_t rules = 0, retraces = 0;
  Get(report, "reason", reason);
  if (!Get(report, "verified", verified) || !Get(report, "program", program))
    return Rejected("the verifier's report is incomplete", kept);
  // Both signs must agree: "verified": true with exit code 1 is still a rejection.
  if (!verified || run.ExitCode != 0)
    return Rejected(reason.empty() ? "the replay did not go as recorded" : reason, kept);
  if (program != "game") return Rejected("the demo was not recorded in the game", kept);
  if (!Get(report, "levels", levels) || !Get(report, "rules", rules) || !Get(report, "retraces", retraces))
    return Rejected("the verifier's report is incomplete", kept);
  Get(report, "set", recordedSet);
  const InstalledSet* set = SetPlayed(sets, levels, recordedSet);
  if (set == nullptr)
    return Rejected("the game was played on another level file (" + levels + "), not one of this server's sets", kept);
  if (setup.MaxRetraces > 0 && retraces > setup.MaxRetraces)
    return Rejected("the game is longer than " + std::to_string(setup.MaxRetraces) + " retraces", kept);
  const auto players = report.find("players");
  if (players == report.end() || !players->is_array() || players->empty() || players->size() > 8)
    return Rejected("the verifier's report lists no players", kept);
  Verdict v;
  v.Verified = true;
  v.Report = kept;
  v.Levels = levels;
  v.Set = set->Name;
  v.Rules = int(rules);
  for (const json& player : *players) {
    Score score;
    int64_t level = 0;
    // One incomplete player rejects the whole run; the scores gathered so far go with 'v'.
    if (!player.is_object() || !Get(player, "name", score.Name) || !Get(player, "score", score.Points) ||
        !Get(player, "level", level))
      return Rejected("the verifier's report is incomplete", kept);
    score.Level = int(level);
    v.Scores.push_back(score);
  }
  return v;
}
