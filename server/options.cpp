/*
 * Turns the command line into a ServerOptions and does the printing that goes with it: help,
 * version and usage errors. ParseServerOptions looks each argument up in the options table, takes
 * its value from after the '=' or from the next argument, and hands it to the helpers that check
 * numbers, listen addresses and paths. The defaults that depend on other options or on the machine
 * are filled in only after the whole line is read, so the order of options does not matter. On
 * help, version or an error it returns early with Exit set and those defaults not filled in, so
 * the caller must look at Exit before using any other field.
 */
#include "server/options.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "shell/command_line.h"
#include "shell/datadir.h"

namespace {

const char* const Command = "bramboberry-server";

void WriteUsage(std::FILE* out) { std::fprintf(out, "Usage: %s [OPTION]...\n", Command); }

void WriteHelp() {
  WriteUsage(stdout);
  std::printf(
      "The hall of fame online of Shooting Bramboberry: it replays every submitted game and posts\n"
      "only the scores the replay proves.\n\n");
  for (const CommandLineOption& row : OptionsOf(ForServer)) {
    const std::string shown = row.Value.empty() ? row.Name : row.Name + " " + row.Value;
    std::printf("  %-24s  %s\n", shown.c_str(), row.Help.c_str());
  }
}

// A whole number from 'low' to 'high', or false.
bool Number(const std::string& text, int64_t low, int64_t high, int64_t& value) {
  // Only digits pass, so signs, spaces and an empty text are refused, and at most 12 digits always
  // fit an int64_t, so stoll cannot throw.
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoll(text);
  return value >= low && value <= high;
}

// "127.0.0.1:8028", "[::1]:8028", ":8028" (every address).
bool ParseListen(const std::string& text, ServerOptions& options) {
  // The last colon splits host from port, because an IPv6 host has colons of its own: "[::1]:8028"
  // gives "[::1]" and "8028", and the brackets then come off to leave "::1".
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  int64_t port = 0;
  if (!Number(text.substr(colon + 1), 0, 65535, port)) return false;
  options.ListenHost = host.empty() ? "0.0.0.0" : host;
  options.ListenPort = int(port);
  return true;
}

// An absolute path comes back as it is, and an empty path or "." becomes the working directory
// itself. With /srv as the working directory, "data" becomes "/srv/data".
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  // With a null buffer getcwd allocates the result itself, so it has to be freed here; free
  // accepts the null of a failed call.
  char* here = getcwd(nullptr, 0);
  std::string whole = here != nullptr ? std::string(here) + (path.empty() || path == "." ? "" : "/" + path) : path;
  std::free(here);
  return whole;
}

// The game installed beside this program.
std::string ProgramBeside(const std::string& name) {
  char exe[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length <= 0) return name;
  // readlink writes no terminating zero, so the string is built from the returned length.
  std::string dir(exe, size_t(length));
  // The cut keeps the last slash, so "/usr/bin/bramboberry-server" gives "/usr/bin/" plus the
  // name.
  return dir.substr(0, dir.rfind('/') + 1) + name;
}

}  // namespace

ServerOptions ParseServerOptions(int argc, const char* const* argv) {
  ServerOptions o;
  // Prints the reason and the usage to stderr, marks 'o' as finished with code 2 and returns a
  // copy, so a caller can write 'return bad(...)' or ignore the result and return 'o' itself.
  const auto bad = [&](const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", Command, why.c_str());
    WriteUsage(stderr);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", Command);
    o.Exit = true;
    o.ExitCode = 2;
    return o;
  };
  const std::vector<CommandLineOption> rows = OptionsOf(ForServer);
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    const size_t equals = arg.find('=');
    // Without an '=' the position is npos, and substr then takes the whole argument as the name.
    const std::string name = arg.substr(0, equals);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const CommandLineOption& r) { return r.Name == name; });
    if (row == rows.end())
      return bad(arg.rfind("-", 0) == 0 ? "unknown option '" + arg + "'" : "unexpected argument '" + arg + "'");
    if (!row->Value.empty()) {
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < argc) {
        // Stepping 'i' here consumes the next argument, so the loop does not read the value as an
        // option, even when it starts with a dash.
        value = argv[++i];
      } else {
        return bad("option '" + arg + "' needs a value");
      }
      // From here 'arg' is the bare name, so "--workers=4" and "--workers 4" reach the same
      // comparison below.
      arg = name;
      if (value.empty()) return bad("option '" + arg + "' needs a value");
    }
    int64_t n = 0;
    // Leaves the checked number in 'n'. On failure it has already called bad(), which set Exit and
    // ExitCode in 'o', so the branches below only need to return 'o'.
    const auto count = [&](int64_t low, int64_t high) {
      if (Number(value, low, high, n)) return true;
      bad("'" + value + "' is no number from " + std::to_string(low) + " to " + std::to_string(high) + " for " + arg);
      return false;
    };
    if (arg == "--help") {
      WriteHelp();
      o.Exit = true;
      return o;
    } else if (arg == "--version") {
      std::printf("%s %s\n", Command, BRAMBOBERRY_VERSION);
      o.Exit = true;
      return o;
    } else if (arg == "--listen") {
      if (!ParseListen(value, o)) return bad("'" + value + "' is no ADDR:PORT to listen on");
    } else if (arg == "--dir") {
      o.Dir = value;
    } else if (arg == "--db") {
      o.Db = value;
    } else if (arg == "--game-data") {
      o.GameData = Absolute(value);
    } else if (arg == "--verifier") {
      o.Verifier = Absolute(value);
    } else if (arg == "--workers") {
      if (!count(1, 256)) return o;
      o.Workers = int(n);
    } else if (arg == "--verify-cpu") {
      if (!count(1, 3600)) return o;
      o.CpuSeconds = int(n);
    } else if (arg == "--verify-memory") {
      if (!count(0, 65536)) return o;
      o.MemoryMiB = n;
    } else if (arg == "--verify-timeout") {
      if (!count(1, 3600)) return o;
      o.TimeoutSeconds = int(n);
    } else if (arg == "--max-retraces") {
      if (!count(1, int64_t(1) << 40)) return o;
      o.MaxRetraces = n;
    } else if (arg == "--rate-limit") {
      if (!count(0, 100000)) return o;
      o.RateLimit = int(n);
    } else if (arg == "--public-url") {
      o.PublicUrl = value;
      while (!o.PublicUrl.empty() && o.PublicUrl.back() == '/') o.PublicUrl.pop_back();
    } else if (arg == "--watch-url") {
      o.WatchUrl = value;
    } else if (arg == "--remove") {
      if (!count(1, 999999999999999)) return o;
      o.Remove = n;
    }
  }
  o.Dir = Absolute(o.Dir);
  // Dir has to be absolute by now, as the default is built from it: --dir data in /srv gives
  // /srv/data/runs.db. A Db named on the command line is kept exactly as given.
  if (o.Db.empty()) o.Db = o.Dir + "/runs.db";
  if (o.GameData.empty()) o.GameData = SharedDataDir();
  if (o.Verifier.empty()) o.Verifier = ProgramBeside("bramboberry");
  // --workers accepts 1 to 256, so 0 can only mean it was not given. hardware_concurrency may
  // return 0 when the number is unknown, hence the lower bound of 1.
  if (o.Workers == 0) o.Workers = int(std::max(1u, std::thread::hardware_concurrency()));
  return o;
}
