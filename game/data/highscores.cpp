#include "game/data/highscores.h"

#include "game/data/datafile.h"
#include "levels/random.h"
#include "pc/dos.h"
#include "pc/level_set.h"

static const char* const DefaultHighScores[11] = {"",         "pib@10000", "dax@5000",    "moxel@4000",
                                                  "jub@3000", "tolk@2000", "grimbo@1000", "vep@800",
                                                  "kiz@600",  "og@400",    "frum@200"};

std::string HighScores[11] = {"",
                              DefaultHighScores[1],
                              DefaultHighScores[2],
                              DefaultHighScores[3],
                              DefaultHighScores[4],
                              DefaultHighScores[5],
                              DefaultHighScores[6],
                              DefaultHighScores[7],
                              DefaultHighScores[8],
                              DefaultHighScores[9],
                              DefaultHighScores[10]};

constexpr size_t EntryLength = 25;
constexpr char Terminator = '!';
// An entry that a damaged file does not hold in full.
static const char* const UnreadableEntry = "@0";

static uint8_t NextKey(uint8_t k) { return k == 254 ? 0 : uint8_t(k + 1); }

// A "!" inside an entry would end its record early and shift every record
// after it, so it is left out.
void WriteScrambledString(std::FILE* file, const std::string& s) {
  uint8_t k = uint8_t(Random(255));
  std::fputc(k, file);
  std::string body;
  for (char c : s)
    if (c != Terminator) body += c;
  body += Terminator;
  for (char c : body) {
    std::fputc(uint8_t(c) ^ k, file);
    k = NextKey(k);
  }
}

// Reads up to the terminator, keeping at most 25 characters. A record cut
// off by the end of the file, or longer than any string can be (255
// characters), reads as an entry of score 0: no record takes more than
// 257 bytes of the file, whatever the file holds.
void ReadScrambledString(std::FILE* file, std::string& out) {
  out.clear();
  int k = std::fgetc(file);
  for (int read = 0; k != EOF && read <= 255; ++read) {
    const int b = std::fgetc(file);
    if (b == EOF) break;
    const char c = char(b ^ k);
    if (c == Terminator) return;
    if (out.size() < EntryLength) out += c;
    k = NextKey(uint8_t(k));
  }
  out = UnreadableEntry;
}

static void WriteTable(const std::string* entries) {
  const std::string& name = CurrentLevelSet.HighScoreFile;
  const bool written = DosWriteFile(name, "BRM2.HI", [&](std::FILE* file) {
    for (int i = 1; i <= 10; ++i) WriteScrambledString(file, entries[i]);
    return true;
  });
  if (!written) TellOnce("Cannot write " + name + ": the hall of fame is not saved.");
}

void WriteHighScores() { WriteTable(HighScores); }

void WriteDefaultHighScores() {
  std::string entries[11];
  for (int i = 1; i <= 10; ++i) entries[i] = DefaultHighScores[i];
  WriteTable(entries);
}

bool ReadHighScoreFile(std::string (&table)[11]) {
  std::FILE* file = DosOpenRead(CurrentLevelSet.HighScoreFile);
  if (file == nullptr) return false;
  for (int i = 1; i <= 10; ++i) ReadScrambledString(file, table[i]);
  std::fclose(file);
  return true;
}

void ReadHighScores() {
  if (ReadHighScoreFile(HighScores)) return;
  // Missing, or there and unreadable (and then left as it is).
  const std::string& name = CurrentLevelSet.HighScoreFile;
  if (DosFileExists(name)) TellOnce("Cannot read " + name + ": the game goes on with the default hall of fame.");
  for (int i = 1; i <= 10; ++i) HighScores[i] = DefaultHighScores[i];
}

bool UpdateHighScoreFile(const std::function<void(const std::string (&)[11])>& merge) {
  return DosLockedUpdate(CurrentLevelSet.HighScoreFile, [&] {
    std::string onDisk[11];
    if (ReadHighScoreFile(onDisk)) merge(onDisk);
    WriteHighScores();
    return true;
  });
}

void ResetHighScores() {
  for (int i = 1; i <= 10; ++i) HighScores[i] = DefaultHighScores[i];
}
