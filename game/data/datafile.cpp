#include "game/data/datafile.h"

#include "platform/dos.h"

void WriteDataFile(const std::string& name, const std::string& tempName,
                   const std::function<void(std::FILE*)>& write) {
  std::FILE* file = DosOpen(tempName, "wb");
  if (file == nullptr) return;
  write(file);
  const bool written = std::fflush(file) == 0 && !std::ferror(file);
  if (std::fclose(file) == 0 && written && DosReplaceFile(tempName, name)) return;
  DosDelete(tempName);
}
