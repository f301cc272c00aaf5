// The JSON API. Demos come in as they are; nothing in them is read here
// but the first bytes that say it is a demo at all (the verifier, in its
// limited process, is the only reader).
#include <httplib.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "server/site.h"
#include "server/text.h"

using nlohmann::json;

namespace {

// The array also holds a terminating zero, hence the "sizeof DemoMagic - 1" in the check: eight
// bytes are compared.
constexpr char DemoMagic[] = "BRAMDEMO";

// Errors and results both pass through here, so each carries the header that lets pages of other
// origins read it. Invalid UTF-8 in a string is replaced during the dump, which would otherwise
// throw.
void Answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_header("Access-Control-Allow-Origin", "*");
  res.set_content(JsonForWeb(body.dump(-1, ' ', false, json::error_handler_t::replace)), "application/json");
}

void Error(httplib::Response& res, int status, const std::string& why) { Answer(res, status, json{{"error", why}}); }

json RunJson(const RunRecord& run) {
  const std::string id = std::to_string(run.Id);
  json result = nullptr;
  // Parsing with exceptions off yields a discarded value for malformed text. That becomes null
  // below, as an empty report does, so a bad report still leaves the rest of the run readable.
  if (!run.Report.empty()) result = json::parse(run.Report, nullptr, false);
  if (result.is_discarded()) result = nullptr;
  return json{{"id", run.Id},
              {"status", run.Status},
              {"reason", run.Reason},
              {"submitted", IsoDate(run.SubmittedMs)},
              {"finished", run.FinishedMs != 0 ? json(IsoDate(run.FinishedMs)) : json(nullptr)},
              {"attempts", run.Attempts},
              {"page", "/runs/" + id},
              {"demo", "/runs/" + id + ".dem"},
              {"result", result}};
}

// The rate limit is asked before the body is looked at, so uploads that turn out not to be demos
// pass through it too. An accepted demo is answered with 202 because it is only queued at this
// point; the client follows Location to learn the result.
void Submit(Site& site, const httplib::Request& req, httplib::Response& res) {
  int retryAfter = 0;
  if (!site.Submissions.Allow(req.remote_addr, RateLimit::Clock::now(), retryAfter)) {
    res.set_header("Retry-After", std::to_string(retryAfter));
    return Error(res, 429, "too many submissions from this address; try again in " + std::to_string(retryAfter) + " s");
  }
  // The size is tested first so that memcmp does not read past the end of a short body.
  if (req.body.size() < sizeof DemoMagic - 1 || std::memcmp(req.body.data(), DemoMagic, sizeof DemoMagic - 1) != 0)
    return Error(res, 400, "the body is not a demo of Shooting Bramboberry");
  // The run is stored before RunAdded is called, so its record already exists by then.
  const int64_t id = site.Db.AddRun(req.body, req.remote_addr);
  site.RunAdded();
  res.set_header("Location", "/api/runs/" + std::to_string(id));
  Answer(res, 202, json{{"id", id}, {"status", "queued"}, {"page", "/runs/" + std::to_string(id)}});
}

void ShowRun(Site& site, const httplib::Request& req, httplib::Response& res) {
  const int64_t id = ParseRunId(req.matches[1]);
  // Zero stands for text that is no run number. The route's pattern also matches an empty id,
  // which is handled by the same check.
  if (id == 0) return Error(res, 400, "'" + std::string(req.matches[1]) + "' is not a run number");
  const std::optional<RunRecord> run = site.Db.GetRun(id);
  if (!run) return Error(res, 404, "there is no run " + std::to_string(id));
  Answer(res, 200, RunJson(*run));
}

void ShowBoard(Site& site, const httplib::Request& req, httplib::Response& res) {
  BoardQuery query;
  std::string error;
  if (!ReadBoardQuery(site, req, query, error)) return Error(res, 400, error);
  json scores = json::array();
  int place = 0;
  // Places count up from 1 in the order the database returns the scores, so equal scores still get
  // different places.
  for (const Score& s : site.Db.Board(query.Set, query.Levels, query.Rules, BoardLength))
    scores.push_back(json{{"place", ++place},
                          {"name", s.Name},
                          {"score", s.Points},
                          {"level", s.Level},
                          {"date", IsoDate(s.DateMs)},
                          {"run", s.RunId}});
  Answer(res, 200, json{{"set", query.Set}, {"levels", query.Levels}, {"rules", query.Rules}, {"scores", scores}});
}

}  // namespace

// The handlers keep a reference to the site, so it must outlive the server's use of these routes.
void AddApiRoutes(httplib::Server& server, Site& site) {
  server.Post("/api/runs", [&site](const httplib::Request& req, httplib::Response& res) { Submit(site, req, res); });
  server.Get("/api/runs/([^/]*)",
             [&site](const httplib::Request& req, httplib::Response& res) { ShowRun(site, req, res); });
  server.Get("/api/board", [&site](const httplib::Request& req, httplib::Response& res) { ShowBoard(site, req, res); });
}
