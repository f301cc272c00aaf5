/*
 * Sets up what all routes of the site share and checks the values that requests carry. SetUpSite
 * applies limits and headers, installs the handlers for errors and exceptions, and registers the
 * real routes before the catch-all ones that answer 405. A route can set just a status and leave
 * the body empty, or throw; the exception handler turns a throw into a status, and the error
 * handler then writes the body. The parsing functions return 0 or false for bad text, and
 * ReadBoardQuery builds on them to settle which board is meant.
 */
#include "server/site.h"

#include <httplib.h>

#include <strings.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "pc/level_set.h"
#include "server/text.h"

namespace {

const char* StatusText(int status) {
  switch (status) {
    case 400: return "the request is not one this server understands";
    case 404: return "there is nothing here";
    case 405: return "this address does not take that method";
    case 413: return "the demo is larger than the server takes";
    case 429: return "too many submissions from this address; try again later";
    case 503: return "the database is not available; try again later";
    default: return "the server could not answer that";
  }
}

bool IsApi(const httplib::Request& req) { return req.path.rfind("/api/", 0) == 0; }

}  // namespace

int64_t ParseRunId(const std::string& text) {
  // 15 digits always fit an int64_t, so the sum below cannot overflow. Refusing a leading zero
  // gives each run a single spelling and rules out "0", which leaves 0 free to mean failure.
  if (text.empty() || text.size() > 15 || text[0] == '0') return 0;
  int64_t id = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    id = id * 10 + (c - '0');
  }
  return id;
}

int ParseRules(const std::string& text) {
  // At most four digits keeps the result within 9999: "12" gives 12, while "0012" and "10000" give
  // 0.
  const int64_t rules = text.size() <= 4 ? ParseRunId(text) : 0;
  return int(rules);
}

bool IsLevelsDigest(const std::string& text) {
  if (text.size() != 16) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool ReadBoardQuery(Site& site, const httplib::Request& req, BoardQuery& query, std::string& error) {
  query.Set = req.has_param("set") ? req.get_param_value("set") : ShippedSetName;
  if (!LevelSetNameValid(query.Set)) {
    error = "set must be a set's name: 1 to 32 letters, digits, '-' and '_'";
    return false;
  }
  query.Levels.clear();
  for (const InstalledSet& set : site.Settings.Sets)
    if (!set.Retired && strcasecmp(set.Name.c_str(), query.Set.c_str()) == 0) {
      // The comparison ignores case, so the name is replaced by the installed spelling, which the
      // database lookups and links then use.
      query.Set = set.Name;
      query.Levels = set.Digest;
    }
  if (req.has_param("levels")) {
    // A digest in the request wins over the installed one, so a board for another level file can
    // be asked for, even of a set that is not installed here.
    query.Levels = req.get_param_value("levels");
  } else if (query.Levels.empty()) {
    error = "this server has no set " + query.Set;
    return false;
  }
  if (!IsLevelsDigest(query.Levels)) {
    error = "levels must be a level file digest of 16 hex digits";
    return false;
  }
  if (!req.has_param("rules")) {
    // Needs the set and digest settled above, so the rules version comes last.
    query.Rules = site.Db.NewestRules(query.Set, query.Levels);
    return true;
  }
  query.Rules = ParseRules(req.get_param_value("rules"));
  if (query.Rules == 0) error = "rules must be a rules version from 1 to 9999";
  return query.Rules != 0;
}

void SetUpSite(httplib::Server& server, Site& site) {
  // A larger request is refused by httplib with status 413, whose text is in StatusText.
  server.set_payload_max_length(site.Settings.MaxDemoBytes);
  server.set_read_timeout(10, 0);
  server.set_write_timeout(10, 0);
  server.set_keep_alive_timeout(5);
  server.set_default_headers({{"X-Content-Type-Options", "nosniff"},
                              {"Referrer-Policy", "no-referrer"},
                              {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'"}});
  // Every error gets a body saying what went wrong, in JSON for the API.
  server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req,
                                                                   httplib::Response& res) {
    // A route that wrote its own error body keeps it; only empty ones are filled in.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    const std::string why = StatusText(res.status);
    if (IsApi(req)) {
      res.set_content(JsonForWeb(nlohmann::json{{"error", why}}.dump()), "application/json");
    } else {
      res.set_content("<!DOCTYPE html><html lang=\"en\"><meta charset=\"utf-8\"><title>" + std::to_string(res.status) +
                          "</title><p>" + HtmlEscape(why) + ".</p><p><a href=\"/\">The board</a></p></html>\n",
                      "text/html; charset=utf-8");
    }
    return httplib::Server::HandlerResponse::Handled;
  }));
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr thrown) {
    res.status = 500;
    try {
      // Rethrowing is the way to get at the type behind an exception_ptr. The details go to
      // stderr, while the client sees only the general text for the status.
      std::rethrow_exception(thrown);
    } catch (const DatabaseError& e) {
      res.status = 503;
      std::fprintf(stderr, "bramboberry-server: %s\n", e.what());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bramboberry-server: %s\n", e.what());
    } catch (...) {
    }
    // Drops whatever the route had written before it threw, because the error handler leaves a
    // non-empty body alone.
    res.body.clear();
  });
  // These come before the catch-all patterns below: httplib uses the first match, so Post(".*")
  // registered earlier would swallow POST /api/runs.
  AddApiRoutes(server, site);
  AddPageRoutes(server, site);
  // Other methods on any address: what is there is only read or posted.
  const auto notAllowed = [](const httplib::Request& req, httplib::Response& res) {
    res.status = 405;
    res.set_header("Allow", req.path == "/api/runs" ? "POST" : "GET, HEAD");
  };
  server.Put(".*", notAllowed);
  server.Patch(".*", notAllowed);
  server.Delete(".*", notAllowed);
  server.Post(".*", notAllowed);
  // Only this address needs its own GET entry, as it takes nothing but POST; other unknown
  // addresses fall through to 404.
  server.Get("/api/runs", notAllowed);
}
