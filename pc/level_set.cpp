/*
 * Finds, checks, copies and selects level files, and identifies them by a digest of their
 * contents. A choice ends in CurrentLevelSet, which UseLevelSet fills by name and
 * UseLevelSetWithDigest by content. A file counts as a set only when LevelSetRecords finds whole
 * records in it. The listing tries each set through UseLevelSet itself, so the shared
 * CurrentLevelSet changes for a moment and is put back. Lookup by digest goes through the
 * installed sets first and the retired files after them.
 */
#include "pc/level_set.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pc/digest.h"
#include "pc/dos.h"

LevelSet CurrentLevelSet;

constexpr long RecordSize = 541;
constexpr int MostRecords = 80;

bool LevelSetNameValid(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  // The ranges are spelled out, so the locale has no say; dots and slashes fail, which keeps a
  // name from leaving its folder.
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}

int LevelSetRecords(const std::string& levelFile) {
  std::FILE* file = DosOpenRead(levelFile);
  if (file == nullptr) return 0;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  std::fclose(file);
  // A failed seek or tell leaves -1, which the first test refuses along with an empty file. 43280
  // bytes give 80 records, while 43281 give 0.
  if (size < RecordSize || size > RecordSize * MostRecords || size % RecordSize != 0) return 0;
  return int(size / RecordSize);
}

static std::string SetFile(const std::string& name, const char* suffix) {
  return std::string(LevelSetFolder) + "/" + name + suffix;
}

std::vector<std::string> LevelSetFileNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string file = entry->d_name;
    // The length test comes first: it keeps the subtraction from going below zero and passes over
    // a file called just ".DAT".
    if (file.size() <= 4 || strcasecmp(file.c_str() + file.size() - 4, ".DAT") != 0) continue;
    const std::string name = file.substr(0, file.size() - 4);
    // A file with the shipped set's name is left out because UseLevelSet takes that name for the
    // shipped files and would never open this one.
    if (LevelSetNameValid(name) && strcasecmp(name.c_str(), ShippedSetName) != 0) names.push_back(name);
  }
  closedir(dir);
  // readdir promises no order. This one goes by bytes, so capitals come before small letters.
  std::sort(names.begin(), names.end());
  return names;
}

std::string SpelledAsFound(const std::string& folder, const std::string& file) {
  if (DIR* dir = opendir(folder.c_str())) {
    std::string found = file;
    while (const dirent* entry = readdir(dir))
      if (strcasecmp(entry->d_name, file.c_str()) == 0) found = entry->d_name;
    closedir(dir);
    return folder + "/" + found;
  }
  return folder + "/" + file;
}

bool CopyLevelFile(const std::string& from, const std::string& name) {
  std::FILE* source = DosOpenRead(from);
  if (source == nullptr) return false;
  // The result is not looked at: the folder is usually there already, and if it can't be made the
  // write below fails.
  mkdir(LevelSetFolder, 0755);
  const bool copied = DosWriteFile(SetFile(name, ".DAT"), "BRM2.DAT", [&](std::FILE* file) {
    char buffer[RecordSize];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, source)) > 0)
      if (std::fwrite(buffer, 1, got, file) != got) return false;
    // fread returns 0 at the end and on an error alike, and ferror tells them apart. A false here
    // makes DosWriteFile drop its temporary file and keep the old level file.
    return std::ferror(source) == 0;
  });
  std::fclose(source);
  return copied;
}

bool UseLevelSet(const std::string& name, bool create, std::string& error) {
  if (strcasecmp(name.c_str(), ShippedSetName) == 0) {
    CurrentLevelSet = LevelSet();
    return true;
  }
  if (!LevelSetNameValid(name)) {
    error = "'" + name + "' is no level set name (1 to 32 letters, digits, - and _).";
    return false;
  }
  // Filled in apart from CurrentLevelSet and assigned only at the end, so every failure leaves the
  // set in use as it was.
  LevelSet set;
  set.LevelFile = SpelledAsFound(LevelSetFolder, name + ".DAT");
  // Takes the name back out of the path in the folder's spelling: "cave" matched to
  // levels/CAVE.DAT becomes "CAVE". A match differs only in case, so the length is the same.
  set.Name = set.LevelFile.substr(std::strlen(LevelSetFolder) + 1, name.size());
  set.HighScoreFile = SpelledAsFound(LevelSetFolder, set.Name + ".HI");
  if (!DosFileExists(set.LevelFile)) {
    if (!create) {
      error = "There is no level set " + set.LevelFile + ".";
      return false;
    }
    if (!CopyLevelFile("BRAMBO.DAT", set.Name)) {
      error = "Cannot make the level set " + set.LevelFile + " from BRAMBO.DAT.";
      return false;
    }
  }
  // Counted after the copy, so a newly made set passes the same test as an existing one.
  set.Levels = LevelSetRecords(set.LevelFile);
  if (set.Levels == 0) {
    error = set.LevelFile + " is no level set: a set is 1 to 80 levels of 541 bytes.";
    return false;
  }
  CurrentLevelSet = set;
  return true;
}

std::vector<LevelSetEntry> LevelSetListing() {
  std::vector<LevelSetEntry> listing{LevelSetEntry{LevelSet(), ""}};
  for (const std::string& name : LevelSetFileNames(LevelSetFolder)) {
    LevelSetEntry entry;
    std::string error;
    // UseLevelSet writes its result to CurrentLevelSet, so the set in use is saved here and
    // restored after each try.
    const LevelSet kept = CurrentLevelSet;
    if (UseLevelSet(name, false, error)) {
      entry.Set = CurrentLevelSet;
    } else {
      entry.Set.Name = name;
      entry.Set.LevelFile = SetFile(name, ".DAT");
      entry.Set.Levels = 0;
      // A count of 0 doesn't say why. Opening the file again separates one that can't be read from
      // one of the wrong size.
      std::FILE* file = DosOpenRead(entry.Set.LevelFile);
      entry.Problem = file == nullptr ? "CANNOT BE READ" : "NOT 1 TO 80 WHOLE LEVELS";
      if (file != nullptr) std::fclose(file);
    }
    CurrentLevelSet = kept;
    listing.push_back(entry);
  }
  return listing;
}

std::vector<LevelSet> InstalledLevelSets() {
  std::vector<LevelSet> sets;
  for (const LevelSetEntry& entry : LevelSetListing())
    if (entry.Problem.empty()) sets.push_back(entry.Set);
  return sets;
}

// Only the working directory's file counts (never the shipped data's
// stand-in): a demo must see the very file the run plays.
uint64_t LevelFileDigestOf(const std::string& levelFile) {
  StateDigest digest;
  const std::string path = DosResolveName(levelFile);
  struct stat info;
  // A file that is missing, not regular or above 16 MiB gives the digest of no input. An empty
  // file gives another value, since its length is added.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > (16l << 20)) return digest.Result();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return digest.Result();
  std::string bytes(size_t(info.st_size), '\0');
  // Cut to what was really read, because the digest covers the length as well as the bytes.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  std::fclose(file);
  digest.Add(bytes);
  return digest.Result();
}

uint64_t LevelFileDigest() { return LevelFileDigestOf(CurrentLevelSet.LevelFile); }

bool UseLevelSetWithDigest(uint64_t digest, const std::string& name) {
  const std::vector<LevelSet> sets = InstalledLevelSets();
  // The first pass accepts only a set with the recorded name, the second any set with the digest.
  // So a copy of equal content is chosen only when the named set doesn't match.
  for (int pass = 0; pass < 2; ++pass) {
    for (const LevelSet& set : sets) {
      if ((pass == 0 && strcasecmp(set.Name.c_str(), name.c_str()) != 0) || LevelFileDigestOf(set.LevelFile) != digest)
        continue;
      // Played as recorded: the set's name gives its passwords (and the
      // editor's protection), whatever its file is called here.
      CurrentLevelSet = set;
      CurrentLevelSet.Name = name;
      return true;
    }
  }
  // A retired file plays with the named set's hall of fame, a file name
  // the demo gives: only a set's name is one.
  if (!LevelSetNameValid(name)) return false;
  for (const std::string& retired : LevelSetFileNames(RetiredLevelFolder)) {
    LevelSet set;
    set.Name = name;
    set.LevelFile = SpelledAsFound(RetiredLevelFolder, retired + ".DAT");
    set.HighScoreFile = strcasecmp(name.c_str(), ShippedSetName) == 0 ? "BRAMBO.HI" : SetFile(name, ".HI");
    set.Levels = LevelSetRecords(set.LevelFile);
    // The size check is cheap and comes first, so only playable files are read through for their
    // digest.
    if (set.Levels == 0 || LevelFileDigestOf(set.LevelFile) != digest) continue;
    CurrentLevelSet = set;
    return true;
  }
  return false;
}
