/*
 * Prepares what the server needs on disk before it can work: its folders, the list of level sets
 * with their digests, and a lock on the database file. PrepareServerFiles makes the folders, reads
 * and digests the shipped level file, adds the current and the retired level files, and finally
 * sweeps out old scratch folders. Failures of the folders or the shipped file stop it with a
 * reason, whereas an unreadable extra level file is passed over. RemoveTree and LockSqliteDatabase
 * work on their own and share no state with it.
 */
#include "server/server_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "pc/digest.h"
#include "pc/level_set.h"

namespace {

// 16 MiB; a larger file is refused before any memory is set aside for it.
constexpr off_t MaxLevelFileBytes = 16 << 20;

// An existing folder counts as success, so a restart works. Only the last part of the path is
// made, so the parent must exist already.
bool MakeDir(const std::string& dir, std::string& error) {
  if (mkdir(dir.c_str(), 0750) == 0 || errno == EEXIST) {
    struct stat info;
    if (stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    // The path exists but is no folder; setting errno makes the message below say so, where it
    // would otherwise report what mkdir or stat left there.
    errno = ENOTDIR;
  }
  error = "cannot make the folder " + dir + ": " + std::strerror(errno);
  return false;
}

bool ReadLevelFile(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxLevelFileBytes) {
    // errno is only meaningful when open failed, so the other refusals, such as a folder or a file
    // that is too large, carry no system reason.
    error = "cannot read the level file " + path + (fd < 0 ? std::string(": ") + std::strerror(errno) : "");
    if (fd >= 0) close(fd);
    return false;
  }
  bytes.resize(size_t(info.st_size));
  size_t got = 0;
  // read may return fewer bytes than asked for, so it is repeated until the size is reached or
  // nothing more comes.
  while (got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  close(fd);
  bytes.resize(got);
  return true;
}

std::string DigestOf(const std::string& bytes) {
  StateDigest digest;
  digest.Add(bytes);
  // 16 hex digits and the terminating zero. The padding keeps leading zeros, so the text has the
  // fixed length and lower case that IsLevelsDigest demands.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", (unsigned long long)digest.Result());
  return hex;
}

// The sets of GameData/levels/ (or the retired level files of
// levels/retired/), sorted by name, as the game finds them there (a name
// it could not play is no set).
void AddLevelsFolderSets(const std::string& gameData, const char* levelsFolder, std::vector<InstalledSet>& sets) {
  const std::string folder = gameData + "/" + levelsFolder;
  for (const std::string& name : LevelSetFileNames(folder)) {
    std::string bytes, ignored;
    if (ReadLevelFile(SpelledAsFound(folder, name + ".DAT"), bytes, ignored))
      sets.push_back(InstalledSet{name, DigestOf(bytes), std::strcmp(levelsFolder, RetiredLevelFolder) == 0});
  }
}

// Scratch folders older than any live replay can be: their verifier was
// killed with a server (a live one belongs to this server or to another
// sharing the folder, and is younger than the timeout).
void RemoveStaleReplays(const std::string& dir, int timeoutSeconds) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  // A minute of slack on top of the timeout: with 120 seconds, only folders last modified more
  // than 180 seconds ago are removed.
  const time_t oldest = time(nullptr) - timeoutSeconds - 60;
  while (const dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    struct stat info;
    const std::string path = dir + "/" + name;
    // lstat does not follow links, so a link named "replay-..." is no folder here and stays.
    if (name.rfind("replay-", 0) != 0 || lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_mtime >= oldest)
      continue;
    RemoveTree(path);
  }
  closedir(d);
}

}  // namespace

void RemoveTree(const std::string& dir) {
  // FTW_DEPTH visits the contents before their folder, which remove needs since it only takes
  // empty folders, and FTW_PHYS keeps the walk from following links. Returning 0 goes on after an
  // entry that could not be removed. At most 16 folders are held open at once.
  nftw(
      dir.c_str(),
      [](const char* path, const struct stat*, int, FTW*) {
        remove(path);
        return 0;
      },
      16, FTW_DEPTH | FTW_PHYS);
}

bool PrepareServerFiles(const ServerOptions& options, ServerFiles& files, std::string& error) {
  if (options.GameData.empty()) {
    error = "no game data with the level files: name its folder with --game-data";
    return false;
  }
  files.ReplaysDir = options.Dir + "/replays";
  std::string bytes;
  // The order matters: ReplaysDir lies inside Dir, so Dir is made first. The chain stops at the
  // first failure, which leaves its reason in 'error'.
  if (!MakeDir(options.Dir, error) || !MakeDir(files.ReplaysDir, error) ||
      !ReadLevelFile(options.GameData + "/BRAMBO.DAT", bytes, error))
    return false;
  files.Sets = {InstalledSet{ShippedSetName, DigestOf(bytes)}};
  AddLevelsFolderSets(options.GameData, LevelSetFolder, files.Sets);
  AddLevelsFolderSets(options.GameData, RetiredLevelFolder, files.Sets);
  RemoveStaleReplays(files.ReplaysDir, options.TimeoutSeconds);
  return true;
}

bool LockSqliteDatabase(const std::string& db, std::string& error) {
  const std::string path = db + ".lock";
  // Kept open until the program ends; the lock goes with it.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
  // server to end.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno == EWOULDBLOCK
                ? "another server is using the database " + db + " (SQLite takes one; use PostgreSQL for more)"
                : "cannot lock " + path + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  return true;
}
