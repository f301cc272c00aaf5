// Files in the working directory, looked up without regard to case.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/dos.h"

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
  if (access(name.c_str(), F_OK) == 0) return name;
  return MatchIn(".", name);
}

bool DosFileExists(const std::string& name) { return access(DosResolveName(name).c_str(), F_OK) == 0; }

std::FILE* DosOpen(const std::string& name, const char* mode) {
  std::string path = DosResolveName(name);
  if (mode[0] == 'r' && std::strchr(mode, '+') == nullptr && !AppendDirectory.empty() && access(path.c_str(), F_OK) != 0) {
    path = AppendDirectory + "/" + MatchIn(AppendDirectory.c_str(), name);
  }
  return std::fopen(path.c_str(), mode);
}

bool DosDelete(const std::string& name) { return std::remove(DosResolveName(name).c_str()) == 0; }

bool DosRename(const std::string& from, const std::string& to) {
  const std::string target = DosResolveName(to);
  if (access(target.c_str(), F_OK) == 0) return false;  // DOS does not rename over a file
  return std::rename(DosResolveName(from).c_str(), target.c_str()) == 0;
}

bool DosReplaceFile(const std::string& from, const std::string& to) {
  const std::string source = DosResolveName(from);
  const int fd = open(source.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool flushed = fsync(fd) == 0;
  close(fd);
  return flushed && std::rename(source.c_str(), DosResolveName(to).c_str()) == 0;
}
