/*
 * Stores finished games as files in one folder and lists them again. KeepGame picks an unused
 * name, writes the bytes and only then prunes, while DemoListKept prints a line for each name.
 * Both go through KeptNames, which sees just the files whose names fit the form FreeName builds,
 * so that form, the pattern in IsKeptName and the fixed offsets in the listing have to change
 * together.
 */
#include "pc/demo_keep.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "pc/dos.h"
#include "pc/level_set.h"

namespace {

bool Told;

void TellOnce(const std::string& line) {
  if (!Told) DosWriteLine(line);
  Told = true;
}

// Our own names: 2026-12-25_1412_P1-... .dem; anything else in the folder
// is the player's and left alone.
bool IsKeptName(const std::string& name) {
  static const char Pattern[] = "dddd-dd-dd_dddd_P1-";
  // sizeof counts the terminating null, so the shortest name let through has 20 + 3 = 23
  // characters: 19 for the pattern and 4 for ".dem". This also keeps the loop below inside the
  // name.
  if (name.size() < sizeof Pattern + 3 || name.compare(name.size() - 4, 4, ".dem") != 0) return false;
  for (size_t i = 0; i + 1 < sizeof Pattern; ++i) {
    const bool digit = name[i] >= '0' && name[i] <= '9';
    if (Pattern[i] == 'd' ? !digit : name[i] != Pattern[i]) return false;
  }
  return true;
}

// Oldest first: by the time written, which the name says to the minute.
std::vector<std::string> KeptNames(const std::string& dir) {
  std::vector<std::pair<timespec, std::string>> found;
  if (DIR* folder = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(folder)) {
      struct stat info;
      if (IsKeptName(entry->d_name) && stat((dir + "/" + entry->d_name).c_str(), &info) == 0)
        found.push_back({info.st_mtim, entry->d_name});
    }
    closedir(folder);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec < b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec < b.first.tv_nsec;
    return a.second < b.second;
  });
  std::vector<std::string> names;
  for (const auto& f : found) names.push_back(f.second);
  return names;
}

std::string FreeName(const std::string& dir, const DemoOutcome& outcome) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H%M", &local);
  const std::string base =
      std::string(stamp) + "_P1-" + std::to_string(outcome.Players.empty() ? 0 : outcome.Players[0].Score);
  // Only a game of the same minute and score meets a taken name; it gets "~2", and '~' is above
  // '.' in ASCII.
  std::string name = base + ".dem";
  // Two games ended within a minute: the later one sorts after.
  for (int n = 2; access((dir + "/" + name).c_str(), F_OK) == 0; ++n) name = base + "~" + std::to_string(n) + ".dem";
  return name;
}

// The bytes go into a .part file that takes its final name only once complete. A .part left by a
// crash fails IsKeptName, so it is neither listed nor counted.
bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temp = path + ".part";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose is tested first so that the file is closed even after a short write; buffered bytes may
  // also fail only here.
  if (std::fclose(f) == 0 && written && std::rename(temp.c_str(), path.c_str()) == 0) return true;
  unlink(temp.c_str());
  return false;
}

void RemoveOldGames(const std::string& dir) {
  std::vector<std::string> names = KeptNames(dir);
  if (names.size() <= size_t(DemoKeptGames)) return;
  // With 23 games the 3 oldest remain as candidates. The early return above keeps this unsigned
  // subtraction from wrapping.
  names.resize(names.size() - DemoKeptGames);  // all but the newest
  for (const std::string& name : names) {
    DemoOutcome outcome;
    const std::string path = dir + "/" + name;
    // Hall-of-fame games are passed over without a replacement, so the folder can hold more than
    // DemoKeptGames. A file whose outcome cannot be read is removed like an ordinary game.
    if (DemoFileOutcome(path, outcome) && !outcome.HallOfFame.empty()) continue;
    unlink(path.c_str());
  }
}

}  // namespace

void KeepGame(const std::string& dir, const std::vector<uint8_t>& demo, const DemoOutcome& outcome) {
  // The result is ignored because the folder usually exists; if it could not be made, the write
  // below fails and tells.
  mkdir(dir.c_str(), 0755);
  if (!WriteWhole(dir + "/" + FreeName(dir, outcome), demo)) {
    TellOnce("Cannot write into " + dir + ": the games played are not kept.");
    return;
  }
  RemoveOldGames(dir);
}

int DemoListKept(const std::string& dir) {
  // These names passed IsKeptName, so the fixed offsets used for date, hour and minute lie within
  // each.
  const std::vector<std::string> names = KeptNames(dir);
  if (names.empty()) std::printf("No games are kept in %s.\n", dir.c_str());
  for (const std::string& name : names) {
    DemoOutcome outcome;
    if (!DemoFileOutcome(dir + "/" + name, outcome)) {
      std::printf("%s  (not a whole demo)\n", name.c_str());
      continue;
    }
    // 2026-12-25_1412_P1-... : the date and the time it ended
    std::string line = name.substr(0, 10) + " " + name.substr(11, 2) + ":" + name.substr(13, 2) + " ";
    for (size_t i = 0; i < outcome.Players.size(); ++i) {
      const DemoPlayer& p = outcome.Players[i];
      line +=
          (i > 0 ? ", " : " ") + p.Name + ": " + std::to_string(p.Score) + " (level " + std::to_string(p.Level) + ")";
    }
    if (outcome.Set != ShippedSetName) line += "  set " + outcome.Set;
    if (!outcome.HallOfFame.empty()) line += "  hall of fame";
    std::printf("%s  %s\n", line.c_str(), name.c_str());
  }
  std::fflush(stdout);
  return 0;
}
