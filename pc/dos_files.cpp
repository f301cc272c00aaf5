// Files in the working directory, looked up without regard to case, opened
// only when they are regular files and replaced only through fresh files;
// reads of what the directory lacks can fall back to one other directory.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#include "pc/dos.h"

static std::string AppendDirectory;

void DosAppendDirectory(const std::string& dir) { AppendDirectory = dir; }

// The name of the file in 'folder' that matches 'name' without regard to
// case, or 'name' when there is none.
static std::string MatchIn(const char* folder, const std::string& name) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) return name;
  std::string found = name;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::string DosResolveName(const std::string& name) {
  struct stat entry;
  if (lstat(name.c_str(), &entry) == 0) return name;
  return MatchIn(".", name);
}

bool DosFileExists(const std::string& name) {
  struct stat file;
  return stat(DosResolveName(name).c_str(), &file) == 0;
}

std::FILE* DosOpenRead(const std::string& name) {
  std::string path = DosResolveName(name);
  struct stat entry;
  if (!AppendDirectory.empty() && lstat(path.c_str(), &entry) != 0)
    path = AppendDirectory + "/" + MatchIn(AppendDirectory.c_str(), name);
  // Opening a device or a FIFO can wait or do things of its own: only a
  // regular file is opened, and it is checked again once open.
  struct stat file;
  if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return nullptr;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::FILE* opened = fstat(fd, &file) == 0 && S_ISREG(file.st_mode) ? fdopen(fd, "rb") : nullptr;
  if (opened == nullptr) close(fd);
  return opened;
}

namespace {

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write of 'path' lands on: links followed to the file they
// name, which need not exist yet. False for a loop of links.
bool FollowLinks(std::string& path) {
  for (int hops = 0; hops < 16; ++hops) {
    struct stat entry;
    if (lstat(path.c_str(), &entry) != 0) return errno == ENOENT;
    if (!S_ISLNK(entry.st_mode)) return true;
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length < 0) return false;
    const std::string named(target, size_t(length));
    path = named[0] == '/' ? named : DirectoryOf(path) + "/" + named;
  }
  return false;
}

bool Refused(int error) { return error == EACCES || error == EPERM; }

// Writes through 'fd' and closes it; false when anything failed.
bool WriteAndClose(int fd, const std::function<bool(std::FILE*)>& write, bool inPlace) {
  std::FILE* file = fdopen(fd, "wb");  // "wb" on a descriptor truncates nothing
  if (file == nullptr) {
    close(fd);
    return false;
  }
  bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file);
  if (inPlace) written = written && ftruncate(fd, ftello(file)) == 0;
  written = written && fsync(fd) == 0;
  return std::fclose(file) == 0 && written;
}

// The rename itself is on disk only once the folder is.
void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool DosWriteFile(const std::string& name, const std::string& tempName, const std::function<bool(std::FILE*)>& write) {
  std::string path = DosResolveName(name);
  if (!FollowLinks(path)) return false;
  struct stat old;
  const bool exists = lstat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return false;
  // A file that may not be read and written stays as it is: what it holds
  // is not ours to replace.
  const int oldFd = exists ? open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
  if (exists && (oldFd < 0 || fstat(oldFd, &old) != 0 || !S_ISREG(old.st_mode))) {
    if (oldFd >= 0) close(oldFd);
    return false;
  }
  // Whatever has the temporary name (a leftover, a link, anything) goes;
  // the new file is made fresh, so nothing is ever written through it.
  const std::string dir = DirectoryOf(path), temp = dir + "/" + tempName;
  const int unlinkError = unlink(temp.c_str()) == 0 ? 0 : errno;
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A folder that may not be written: the one case for writing in place.
    const bool dirRefused = Refused(errno) || Refused(unlinkError);
    return oldFd >= 0 && dirRefused && WriteAndClose(oldFd, write, true);
  }
  if (exists) {
    // Root writing a player's file leaves it the player's; for anybody
    // else this fails harmlessly or changes nothing.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    }
    fchmod(fd, old.st_mode & 07777);
    close(oldFd);
  }
  if (WriteAndClose(fd, write, false) && std::rename(temp.c_str(), path.c_str()) == 0) {
    SyncDirectory(dir);
    return true;
  }
  unlink(temp.c_str());
  return false;
}
