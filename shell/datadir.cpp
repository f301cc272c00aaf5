#include "shell/datadir.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/dos.h"
#include "pc/level_set.h"

static bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

static std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/' ? user->pw_dir : "";
}

std::string UserConfigFile(const std::string& name) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/bramboberry/" + name;
  const std::string home = HomeDir();
  return (home.empty() ? std::string(".") : home) + "/.config/bramboberry/" + name;
}

static std::string RealDirectory(const std::string& dir) {
  char real[PATH_MAX];
  if (!IsDirectory(dir) || realpath(dir.c_str(), real) == nullptr) return "";
  return real;
}

std::string SharedDataDir() {
  char exe[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length <= 0) return "";
  std::string dir(exe, size_t(length));
  dir.resize(dir.rfind('/'));
  // Run from the build tree, where nothing is installed yet, a program
  // reads the play directory that the same build made for it.
  const std::string buildBin = RealDirectory(BRAMBOBERRY_BUILD_BIN);
  if (!buildBin.empty() && dir == buildBin) return RealDirectory(BRAMBOBERRY_BUILD_PLAY);
  return RealDirectory(dir + "/" + BRAMBOBERRY_SHARE_FROM_BIN);
}

std::string ChooseDataDir(const std::string& requested, const std::string& levelFile) {
  if (!requested.empty()) return requested;
  if (DosFileExists(levelFile)) return ".";
  // A relative XDG_DATA_HOME is invalid and is ignored, as the base
  // directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/bramboberry";
  const std::string home = HomeDir();
  return home.empty() ? "" : home + "/.local/share/bramboberry";
}

bool MakeDirectories(const std::string& dir) {
  // An existing directory needs no mkdir, which the browser's file system
  // answers with EINVAL rather than EEXIST for ".".
  if (IsDirectory(dir)) return true;
  for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // A loop of links is said as one, not as "Not a directory".
  struct stat info;
  if (stat(dir.c_str(), &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) return true;
  errno = ENOTDIR;
  return false;
}

// A shipped level file (the program's, or a set levels/NAME.DAT) into the
// working directory: written in full to a fresh file first, then linked in
// under its name, which fails rather than replaces should the file have
// appeared meanwhile.
static bool CopyShippedFile(const std::string& shared, const std::string& file) {
  const int in = open((shared + "/" + file).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno == ENOENT;  // nothing to copy: the program reports the missing file
  std::string temp = file + ".XXXXXX";
  const int out = mkstemp(temp.data());
  int reason = out >= 0 ? 0 : errno;
  char buffer[65536];
  ssize_t got = 0;
  while (reason == 0 && (got = read(in, buffer, sizeof buffer)) > 0) {
    const ssize_t put = write(out, buffer, size_t(got));
    if (put != got) reason = put < 0 ? errno : ENOSPC;  // a short write: the disk is full
  }
  if (reason == 0 && got < 0) reason = errno;
  if (reason == 0 && (fchmod(out, 0644) != 0 || fsync(out) != 0)) reason = errno;
  close(in);
  if (out < 0) {
    errno = reason;
    return false;
  }
  if (close(out) != 0 && reason == 0) reason = errno;
  if (reason == 0 && link(temp.c_str(), file.c_str()) != 0 && errno != EEXIST) reason = errno;
  unlink(temp.c_str());
  errno = reason;
  return reason == 0;
}

// The shipped level sets (or retired level files, of 'folder') that the
// directory lacks; a set that cannot be copied is only missing from the
// choice (a retired file: the demos on it are refused).
static void CopyShippedSets(const std::string& shared, const std::string& folder) {
  DIR* dir = opendir((shared + "/" + folder).c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string file = folder + "/" + entry->d_name;
    struct stat info;
    if (entry->d_name[0] == '.' || stat((shared + "/" + file).c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        DosFileExists(file))
      continue;
    mkdir(LevelSetFolder, 0755);
    mkdir(folder.c_str(), 0755);
    CopyShippedFile(shared, file);
  }
  closedir(dir);
}

bool EnterDataDir(const std::string& dir, const std::string& shared, const std::string& levelFile, std::string& error) {
  if (dir.empty()) {
    error = "no home directory for the player's files; name one with --data-dir";
    return false;
  }
  const int before = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (!MakeDirectories(dir) || chdir(dir.c_str()) != 0) {
    error = "cannot use " + dir + " for the player's files: " + std::strerror(errno);
    if (before >= 0) close(before);
    return false;
  }
  if (!shared.empty() && !DosFileExists(levelFile) && !CopyShippedFile(shared, levelFile)) {
    error = "cannot copy the levels into " + dir + ": " + std::strerror(errno);
    if (before >= 0 && fchdir(before) != 0) error += " (and the folder before it is gone)";
    if (before >= 0) close(before);
    return false;
  }
  if (!shared.empty()) {
    CopyShippedSets(shared, LevelSetFolder);
    CopyShippedSets(shared, RetiredLevelFolder);
  }
  if (before >= 0) close(before);
  DosAppendDirectory(shared);
  return true;
}

bool EnterPlayersDataDir(const std::string& requested, const std::string& levelFile, const std::string& command) {
  std::string error;
  if (EnterDataDir(ChooseDataDir(requested, levelFile), SharedDataDir(), levelFile, error)) return true;
  std::fprintf(stderr, "%s: %s\n", command.c_str(), error.c_str());
  return false;
}
