#include "levels/levelfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/dos.h"
#include "pc/level_set.h"

void MissingLevelData() {
  DosWriteLine("Missing level data - fatal error! Sorry - not enough data to run the game.");
  DosWriteLine("See accompanying text file on contacting us, and downloading QVX freeware.");
  DosWriteLine("");
  DosExit(1);
}

void ReadLevel(uint8_t level, Grid& grid) {
  const std::string& name = CurrentLevelSet.LevelFile;
  if (!DosFileExists(name)) MissingLevelData();
  std::FILE* file = DosOpenRead(name);
  // A file that is there but cannot be opened or read (or is no regular
  // file) is as good as missing.
  if (file == nullptr) MissingLevelData();
  uint8_t record[LevelRecordSize];
  bool found = level > 0;
  for (int n = 1; n <= level && found; ++n)
    found = std::fread(record, 1, LevelRecordSize, file) == size_t(LevelRecordSize);
  if (std::ferror(file) != 0) MissingLevelData();
  // Past the end of a short file there is no level: an empty grid.
  if (!found) std::memset(record, 0, sizeof record);
  DecodeLevelCells(record + 1, grid);
  std::fclose(file);
}

// One record of the old file; what a short file lacks reads as zero. False
// on a read error, which must not be mistaken for the end of the file.
static bool ReadRecordOrEmpty(std::FILE* file, uint8_t* record) {
  std::memset(record, 0, LevelRecordSize);
  std::fread(record, 1, LevelRecordSize, file);
  return std::ferror(file) == 0;
}

// The new file is made whole beside the old one before it takes its place,
// so a failure at any point leaves BRAMBO.DAT whole.
bool SaveLevel(uint8_t level, const Grid& grid) {
  const std::string& name = CurrentLevelSet.LevelFile;
  std::FILE* source = DosOpenRead(name);
  if (source == nullptr) return false;
  // A set of fewer levels stays that short: its count is what it offers.
  const bool shipped = CurrentLevelSet.Name == ShippedSetName;
  const int records = shipped ? LevelCount : std::max<int>(std::max(LevelSetRecords(name), 1), level);
  const bool saved = DosWriteFile(name, LevelTempFileName, [&](std::FILE* temp) {
    bool complete = true;
    for (int n = 1; n <= records; ++n) {
      uint8_t record[LevelRecordSize];
      if (!ReadRecordOrEmpty(source, record)) complete = false;
      if (n == level) EncodeLevelCells(grid, record + 1);
      complete = std::fwrite(record, 1, LevelRecordSize, temp) == size_t(LevelRecordSize) && complete;
    }
    return complete;
  });
  std::fclose(source);
  return saved;
}
