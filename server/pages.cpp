// The pages for people: the board and one page per run. Every text that
// came from a stranger (names, reasons, the report) is escaped.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "pc/level_set.h"
#include "server/site.h"
#include "server/text.h"
#include "server/verdict.h"

using nlohmann::json;

namespace {

// Goes inline into every page, which the Content-Security-Policy set in SetUpSite permits for
// styles; other resources such as scripts are blocked there. The classes 'rejected' and 'verified'
// are matched by the run status that ShowRun uses as a class name.
const char* const Style =
    "body{font-family:sans-serif;margin:2em auto;max-width:48em;padding:0 1em;background:#111;color:#eee}"
    "a{color:#f9c}table{border-collapse:collapse;width:100%}td,th{padding:.2em .6em;text-align:left}"
    "td.n,th.n{text-align:right}tr:nth-child(even){background:#222}.rejected{color:#f66}.verified{color:#6f6}";

// Escapes the title itself but inserts 'body' as finished HTML, so callers must have escaped every
// outside text in it.
void Page(httplib::Response& res, const std::string& title, const std::string& body) {
  res.set_content(
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
          HtmlEscape(title) + "</title><style>" + Style + "</style></head><body>\n<h1>" + HtmlEscape(title) +
          "</h1>\n" + body + "</body></html>\n",
      "text/html; charset=utf-8");
}

// Escapes its text, so callers pass it raw; escaping beforehand would show "&amp;" to the reader.
// 'number' picks the right-aligned class.
std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + HtmlEscape(text) + "</td>";
}

// The address of a set's board page: the shipped set's is the site's root.
std::string BoardPath(const std::string& set) { return set == ShippedSetName ? "/" : "/?set=" + UrlEncode(set); }

// Answers the root address, for the shipped set or for the one named by ?set=. ReadBoardQuery
// settles set, level file and rules version first, and the rest only formats what the database
// returns for those three.
void ShowBoard(Site& site, const httplib::Request& req, httplib::Response& res) {
  BoardQuery query;
  std::string error;
  if (!ReadBoardQuery(site, req, query, error)) {
    // The body stays empty on purpose: the error handler from SetUpSite fills in a page for any
    // error status without one. The text in 'error' is not shown here.
    res.status = 400;
    return;
  }
  // Put into the HTML below without escaping, which holds only because ReadBoardQuery lets nothing
  // through but 16 lower-case hex digits.
  const std::string& levels = query.Levels;
  const std::string rules = std::to_string(query.Rules);
  const std::string set = HtmlEscape(query.Set);
  std::string body = "<p>Every score here was proven by replaying the game it was played in. Level set " + set +
                     ", level file " + levels + ", rules version " + rules +
                     ". <a href=\"/api/board?set=" + HtmlEscape(UrlEncode(query.Set)) + "&amp;levels=" + levels +
                     "&amp;rules=" + rules + "\">JSON</a></p>\n";
  // Links to the other current sets. The shipped set is left out of the loop because it is put in
  // front below, and with no other set the whole line of boards is dropped.
  std::string boards;
  for (const InstalledSet& other : site.Settings.Sets)
    if (!other.Retired && other.Name != ShippedSetName)
      boards += " <a href=\"" + HtmlEscape(BoardPath(other.Name)) + "\">" + HtmlEscape(other.Name) + "</a>";
  if (!boards.empty())
    body += "<p>Boards: <a href=\"" + HtmlEscape(BoardPath(ShippedSetName)) + "\">" + ShippedSetName + "</a>" + boards +
            "</p>\n";
  const std::vector<Score> board = site.Db.Board(query.Set, levels, query.Rules, BoardLength);
  if (board.empty()) {
    body += "<p>No verified games yet.</p>\n";
  } else {
    body +=
        "<table><tr><th class=\"n\">Place</th><th>Name</th><th class=\"n\">Score</th><th class=\"n\">Level</th>"
        "<th>Date</th><th>Run</th></tr>\n";
    int place = 0;
    // Places are numbered 1, 2, 3 in the order the database returns the scores, so equal scores
    // still get different places.
    for (const Score& s : board) {
      const std::string run = std::to_string(s.RunId);
      // The first 10 characters of an IsoDate are the day, YYYY-MM-DD; the time is cut off.
      body += "<tr>" + Cell(std::to_string(++place), true) + Cell(s.Name) + Cell(std::to_string(s.Points), true) +
              Cell(std::to_string(s.Level), true) + Cell(IsoDate(s.DateMs).substr(0, 10)) + "<td><a href=\"/runs/" +
              run + "\">" + run + "</a></td></tr>\n";
    }
    body += "</table>\n";
  }
  Page(res,
       query.Set == ShippedSetName ? "Shooting Bramboberry: the board"
                                   : "Shooting Bramboberry: the board of " + query.Set,
       body);
}

// A report's value as plain text, not yet escaped: a missing key or null gives "", a string comes
// without its quotes, and anything else as JSON, so the number 1200 gives "1200". The 'replace'
// handler makes dump substitute invalid UTF-8 where it would otherwise throw.
std::string Field(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump(-1, ' ', false, json::error_handler_t::replace);
}

// The verifier's report as a person reads it: who played and how far.
std::string ReportHtml(const json& report) {
  std::string html;
  const auto players = report.find("players");
  // The report's shape is checked at each step: without a 'players' array the table is left out,
  // and entries that are not objects are skipped, while the summary line is still written with
  // blanks for missing fields.
  if (players != report.end() && players->is_array()) {
    html +=
        "<table><tr><th>Player</th><th class=\"n\">Score</th><th class=\"n\">Level reached</th>"
        "<th class=\"n\">Lives</th></tr>\n";
    for (const json& p : *players)
      if (p.is_object())
        html += "<tr>" + Cell(Field(p, "name")) + Cell(Field(p, "score"), true) + Cell(Field(p, "level"), true) +
                Cell(Field(p, "lives"), true) + "</tr>\n";
    html += "</table>\n";
  }
  html += "<p>Program " + HtmlEscape(Field(report, "program")) + " " + HtmlEscape(Field(report, "version")) +
          ", rules version " + HtmlEscape(Field(report, "rules")) + ", level file " +
          HtmlEscape(Field(report, "levels")) + " (" + HtmlEscape(Field(report, "set")) + "), " +
          HtmlEscape(Field(report, "retraces")) + " retraces, " + HtmlEscape(Field(report, "seconds")) +
          " seconds of play.</p>\n";
  return html;
}

// Shows a run in whatever state it is: the finish time, the reason and the report each appear only
// when the record has them.
void ShowRun(Site& site, const httplib::Request& req, httplib::Response& res) {
  // An id of 0 means the text was no run number and gives 400 without asking the database; a
  // proper number with no record gives 404.
  const int64_t id = ParseRunId(req.matches[1]);
  const std::optional<RunRecord> run = id != 0 ? site.Db.GetRun(id) : std::nullopt;
  if (!run) {
    res.status = id == 0 ? 400 : 404;
    return;
  }
  const std::string number = std::to_string(id);
  const std::string demo = "/runs/" + number + ".dem";
  std::string body = "<p>Submitted " + IsoDate(run->SubmittedMs) + ". Status: <span class=\"" +
                     HtmlEscape(run->Status) + "\">" + HtmlEscape(run->Status) + "</span>";
  if (run->FinishedMs != 0) body += " (" + IsoDate(run->FinishedMs) + ")";
  body += ".</p>\n";
  if (!run->Reason.empty()) body += "<p class=\"rejected\">" + HtmlEscape(run->Reason) + ".</p>\n";
  // With exceptions turned off, a text that does not parse yields a discarded value, and an empty
  // one is left as null. Neither is an object, so the page simply has no report.
  const json report = run->Report.empty() ? json() : json::parse(run->Report, nullptr, false);
  if (report.is_object()) body += ReportHtml(report);
  // A verified run is on the board of the set it was played on.
  const InstalledSet* set = run->Status == "verified" && report.is_object()
                                ? SetPlayed(site.Settings.Sets, Field(report, "levels"), Field(report, "set"))
                                : nullptr;
  // Without a matching set, as for a run still waiting or rejected, the link leads to the shipped
  // set's board.
  const std::string board = set != nullptr ? BoardPath(set->Name) : "/";
  body += "<p><a href=\"" + demo + "\">Download the demo</a>";
  if (!site.Settings.WatchUrl.empty()) {
    std::string watch = site.Settings.WatchUrl;
    // "{demo}" is 6 characters long, the count replaced below. Only its first occurrence is filled
    // in, and an address without it is linked unchanged.
    const size_t at = watch.find("{demo}");
    // The whole address is encoded so that it can stand inside another address as one value:
    // "/runs/12.dem" becomes "%2Fruns%2F12.dem". 'demo' starts with a slash, so PublicUrl should
    // not end with one.
    const std::string address = UrlEncode(site.Settings.PublicUrl + demo);
    if (at != std::string::npos) watch.replace(at, 6, address);
    body += " &middot; <a href=\"" + HtmlEscape(watch) + "\">Watch it</a>";
  }
  body += " &middot; <a href=\"/api/runs/" + number + "\">JSON</a> &middot; <a href=\"" + HtmlEscape(board) +
          "\">The board" + (set != nullptr && set->Name != ShippedSetName ? " of " + HtmlEscape(set->Name) : "") +
          "</a></p>\n";
  Page(res, "Run " + number, body);
}

// Tells a malformed number (400) from an unknown run (404) as ShowRun does, then sends the stored
// bytes unchanged.
void SendDemo(Site& site, const httplib::Request& req, httplib::Response& res) {
  const int64_t id = ParseRunId(req.matches[1]);
  const std::optional<std::string> demo = id != 0 ? site.Db.GetDemo(id) : std::nullopt;
  if (!demo) {
    res.status = id == 0 ? 400 : 404;
    return;
  }
  // The web build fetches it from wherever it is served.
  res.set_header("Access-Control-Allow-Origin", "*");
  // The file name is built from the parsed number, not from the request's text, so only digits can
  // get into the header.
  res.set_header("Content-Disposition", "attachment; filename=\"run-" + std::to_string(id) + ".dem\"");
  res.set_content(*demo, "application/octet-stream");
}

}  // namespace

// The handlers keep a reference to 'site', which must therefore outlive the server.
void AddPageRoutes(httplib::Server& server, Site& site) {
  server.Get("/", [&site](const httplib::Request& req, httplib::Response& res) { ShowBoard(site, req, res); });
  // Must be registered before the run page: httplib takes the first pattern that matches, and the
  // next one also matches "12.dem", which ShowRun would refuse as no run number.
  server.Get("/runs/([^/]*)\\.dem",
             [&site](const httplib::Request& req, httplib::Response& res) { SendDemo(site, req, res); });
  server.Get("/runs/([^/]*)",
             [&site](const httplib::Request& req, httplib::Response& res) { ShowRun(site, req, res); });
}
