// What the server answers over HTTP: the JSON API and the pages for people.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include <vector>

#include "server/database.h"
#include "server/rate_limit.h"
#include "server/server_files.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

struct SiteSettings {
  std::vector<InstalledSet> Sets;  // the game data's level sets, the shipped one first
  std::string PublicUrl;           // this server as the world reaches it ("" for relative links)
  std::string WatchUrl;            // the web build's page; {demo} stands for the demo's address
  size_t MaxDemoBytes = 1 << 20;   // a ten-minute game is about 42 KB
};

// Everything a request may touch: the database, the limits, and a way to
// wake a worker when a run arrives.
struct Site {
  Database& Db;
  SiteSettings Settings;
  RateLimit Submissions;  // per address
  std::function<void()> RunAdded;
};

// Sets up 'server' to answer for 'site': the limits, the headers and error
// answers common to every route, the API's routes and the pages'.
void SetUpSite(httplib::Server& server, Site& site);
// The routes of the JSON API: POST /api/runs, GET /api/runs/ID, GET /api/board.
void AddApiRoutes(httplib::Server& server, Site& site);
// The pages: / (the board), /runs/ID (a run) and /runs/ID.dem (its demo).
void AddPageRoutes(httplib::Server& server, Site& site);

// The board a request asks for: ?set=NAME (default the shipped set),
// ?levels=DIGEST (default the set's installed level file) and ?rules=N
// (default the newest version on its board).
struct BoardQuery {
  std::string Set;
  std::string Levels;
  int Rules = 0;
};
constexpr int BoardLength = 100;  // places on a board
// Reads the query; false with the reason in 'error' when a value is not
// valid, or when a set this server does not have is asked for without its
// level file's digest.
bool ReadBoardQuery(Site& site, const httplib::Request& req, BoardQuery& query, std::string& error);

// A run number from a request, or 0 when the text is not one.
int64_t ParseRunId(const std::string& text);
// The board's rules version from a request: 1 to 9999, or 0 when the text is not one.
int ParseRules(const std::string& text);
// Whether 'text' is a level file digest: 16 lower-case hex digits.
bool IsLevelsDigest(const std::string& text);
