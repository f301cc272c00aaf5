#include "shell/screenshots.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/vga.h"
#include "shell/screenshot.h"

// The numbers that names of the form SHOTnnnn.PNG in the working directory
// have taken, whatever each name is (a file, a link, a folder), in one look
// at the folder.
static std::vector<bool> TakenShotNumbers() {
  std::vector<bool> taken(MaxScreenshots + 1, false);
  DIR* dir = opendir(".");
  if (dir == nullptr) return taken;
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strlen(name) != 12 || strncasecmp(name, "SHOT", 4) != 0 || strcasecmp(name + 8, ".PNG") != 0) continue;
    int number = 0;
    for (int i = 4; i < 8 && number >= 0; ++i)
      number = std::isdigit(uint8_t(name[i])) ? number * 10 + (name[i] - '0') : -1;
    if (number > 0) taken[size_t(number)] = true;
  }
  closedir(dir);
  return taken;
}

std::string SaveScreenshot() {
  const std::vector<bool> taken = TakenShotNumbers();
  for (int number = 1; number <= MaxScreenshots; ++number) {
    if (taken[size_t(number)]) continue;
    char name[24];  // room for any int: at -O1 the compiler does not see the loop's bound
    std::snprintf(name, sizeof name, "SHOT%04d.PNG", number);
    std::FILE* file = DosCreateNewFile(name);
    if (file == nullptr && errno == EEXIST) continue;  // made meanwhile
    uint8_t frame[ScreenWidth * ScreenHeight];
    MachineShownFrame(frame);
    if (file != nullptr && WritePngInto(file, frame, ScreenWidth, ScreenHeight, VgaDacTable(), -1)) return name;
    const int error = errno;
    if (file != nullptr) unlink(name);
    DosWriteLine(std::string("Cannot save the picture ") + name + ": " + std::strerror(error) + ".");
    return "";
  }
  DosWriteLine("Cannot save the picture: SHOT0001.PNG to SHOT9999.PNG are all taken.");
  return "";
}
