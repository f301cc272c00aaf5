// Files in the working directory, looked up without regard to case, opened
// only when they are regular files and replaced only through fresh files;
// reads of what the directory lacks can fall back to one other directory.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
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
// name, which need not exist yet. A link is followed only when it is the
// running user's own, as the kernel's protected links have it: one that
// another user planted (in a folder that root writes, say) could aim the
// write at any file. False for a loop of links or a link of another's.
bool FollowLinks(std::string& path) {
  for (int hops = 0; hops < 16; ++hops) {
    struct stat entry;
    if (lstat(path.c_str(), &entry) != 0) return errno == ENOENT;
    if (!S_ISLNK(entry.st_mode)) return true;
    if (entry.st_uid != geteuid()) return false;
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0) return false;
    const std::string named(target, size_t(length));
    path = named[0] == '/' ? named : DirectoryOf(path) + "/" + named;
  }
  return false;
}

// Writes through 'fd' and closes it; false when anything failed.
bool WriteAndClose(int fd, const std::function<bool(std::FILE*)>& write) {
  std::FILE* file = fdopen(fd, "wb");  // "wb" on a descriptor truncates nothing
  if (file == nullptr) {
    close(fd);
    return false;
  }
  const bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file) && fsync(fd) == 0;
  return std::fclose(file) == 0 && written;
}

// A fresh file beside the one to replace, under a name of this process's
// own: two programs saving at once never meet at it. Leftovers go; what
// cannot go (a folder) is passed by, and nothing is ever written through a
// link. -1 with errno when none can be made.
int CreateTemporary(const std::string& dir, const std::string& tempName, std::string& temp) {
  unlink((dir + "/" + tempName).c_str());  // what a save cut short left under the name all once shared
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = dir + "/" + tempName + "." + std::to_string(getpid()) + (attempt > 0 ? "-" + std::to_string(attempt) : "");
    if (attempt == 0) unlink(temp.c_str());  // a leftover of this process's number
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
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
  // is not ours to replace. Root may write anything, so for root a file
  // its owner may not write is not to be written either.
  const int oldFd = exists ? open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
  const bool mayWrite =
      oldFd >= 0 && fstat(oldFd, &old) == 0 && S_ISREG(old.st_mode) && (geteuid() != 0 || (old.st_mode & S_IWUSR) != 0);
  if (oldFd >= 0) close(oldFd);
  if (exists && !mayWrite) return false;
  // In a folder that may not be written nothing is written: writing the
  // file in place could be cut short half way, old and new mixed.
  const std::string dir = DirectoryOf(path);
  std::string temp;
  const int fd = CreateTemporary(dir, tempName, temp);
  if (fd < 0) return false;
  if (exists) {
    // Root writing a player's file leaves it the player's; for anybody
    // else this fails harmlessly or changes nothing.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    }
    fchmod(fd, old.st_mode & 07777);
  }
  if (WriteAndClose(fd, write) && std::rename(temp.c_str(), path.c_str()) == 0) {
    SyncDirectory(dir);
    return true;
  }
  unlink(temp.c_str());
  return false;
}

bool DosReadRegularFile(const std::string& path, size_t limit, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat file;
  const bool regular = fstat(fd, &file) == 0 && S_ISREG(file.st_mode);
  if (!regular || uint64_t(file.st_size) > limit) {
    close(fd);
    errno = regular ? EFBIG : EINVAL;
    return false;
  }
  // One byte more than the file holds shows whether it grew past the limit
  // meanwhile.
  bytes.assign(size_t(file.st_size) + 1, '\0');
  size_t got = 0;
  ssize_t n = 0;
  while (got < bytes.size() && (n = read(fd, &bytes[got], bytes.size() - got)) > 0) got += size_t(n);
  const int error = n < 0 ? errno : EFBIG;
  close(fd);
  bytes.resize(got);
  if (n >= 0 && got <= limit) return true;
  errno = error;
  return false;
}

std::FILE* DosCreateNewFile(const std::string& name) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) close(fd);
  return file;
}

bool DosLockedUpdate(const std::string& name, const std::function<bool()>& update) {
  // The lock file is only ever opened, never written through: no link is
  // followed and a FIFO or a device is not waited on.
  const std::string lockName = DosResolveName(name + ".LCK");
  int fd = open(lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) fd = open(lockName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat file;
  if (fd >= 0 && (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode))) {
    close(fd);
    fd = -1;
  }
  // Another program holds it for a moment; one that holds it for good
  // does not stop the update.
  bool locked = false;
  for (int wait = 0; fd >= 0 && wait < 200 && !(locked = flock(fd, LOCK_EX | LOCK_NB) == 0); ++wait) usleep(10000);
  const bool updated = update();
  if (locked) flock(fd, LOCK_UN);
  if (fd >= 0) close(fd);
  return updated;
}
