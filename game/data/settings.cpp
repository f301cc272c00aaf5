#include "game/data/settings.h"

#include <algorithm>
#include <cstdio>

#include "game/data/datafile.h"
#include "game/data/highscores.h"
#include "pc/dos.h"
#include "pc/level_set.h"

bool SoundOn = true;
uint8_t StartLevel = 1;
uint8_t PlayerCount = 1;
uint8_t GameSpeed = 1;
// The default file's names until a file says otherwise: without a readable
// BRAMBO.INI every player still has a name, and is asked for one.
std::string PlayerNames[9] = {"",         "PLAYER 1", "PLAYER 2", "PLAYER 3", "PLAYER 4",
                              "PLAYER 5", "PLAYER 6", "PLAYER 7", "PLAYER 8"};

static const char* const DefaultSettingsLines[12] = {
    "SOUND=YES",      "PLAYERS=1",      "LEVEL=1",        "SPEED=1",        "NAME1=PLAYER 1", "NAME2=PLAYER 2",
    "NAME3=PLAYER 3", "NAME4=PLAYER 4", "NAME5=PLAYER 5", "NAME6=PLAYER 6", "NAME7=PLAYER 7", "NAME8=PLAYER 8"};
// The file is a dozen short lines: what lies beyond this is never read.
constexpr size_t SettingsReadLimit = 65536;

void LoadDataFiles() {
  ForgetToldLines();
  if (!DosFileExists(SettingsFileName)) WriteDefaultSettings();
  if (!DosFileExists(CurrentLevelSet.HighScoreFile)) WriteDefaultHighScores();
  ReadSettings();
  ReadHighScores();
}

// Written by length: a name from the file may hold a NUL.
static void WriteSettingsLines(const std::string* lines, int count) {
  const bool written = DosWriteFile(SettingsFileName, "BRM2.INI", [&](std::FILE* file) {
    for (int i = 0; i < count; ++i) {
      std::fwrite(lines[i].data(), 1, lines[i].size(), file);
      std::fputs("\r\n", file);
    }
    return true;
  });
  if (!written) TellOnce("Cannot write BRAMBO.INI: the settings are not saved.");
}

void WriteDefaultSettings() {
  std::string lines[12];
  std::copy(DefaultSettingsLines, DefaultSettingsLines + 12, lines);
  WriteSettingsLines(lines, 12);
}

void WriteSettings() {
  std::string lines[12] = {"LEVEL=" + std::to_string(StartLevel), "SPEED=" + std::to_string(GameSpeed),
                           "PLAYERS=" + std::to_string(PlayerCount), std::string("SOUND=") + (SoundOn ? "YES" : "NO")};
  for (int i = 1; i <= 8; ++i) lines[3 + i] = "NAME" + std::to_string(i) + "=" + PlayerNames[i];
  WriteSettingsLines(lines, 12);
}

// One text line of at most 25 characters from 'pos' on; the rest of the
// line is skipped. CR LF, a lone CR or a lone LF end it. Returns false at
// the end of the text.
static bool NextSettingsLine(const std::string& text, size_t& pos, std::string& line) {
  if (pos >= text.size()) return false;
  const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
  line = text.substr(pos, std::min<size_t>(end - pos, 25));
  pos = end == text.size() ? end : end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  return true;
}

// Leading spaces, then nothing but decimal digits; anything else is 0.
// The number is kept in its low byte.
static uint8_t SettingNumber(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  uint8_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = uint8_t(value * 10 + (text[i] - '0'));
  }
  return value;
}

// The game's tables hold 8 players, 80 levels and 7 speeds: anything else
// from the file would break a game, so it falls back to the default.
static uint8_t InRangeOrDefault(uint8_t value, uint8_t highest) { return value >= 1 && value <= highest ? value : 1; }

static std::string From(const std::string& line, size_t column) {
  return line.size() >= column ? line.substr(column - 1) : std::string();
}

// The tests run one after the other on the line, a matching test
// replacing the line with its value.
static void ReadSettingsEntry(std::string line) {
  if (line.compare(0, 5, "SOUND") == 0) {
    line = From(line, 7);
    SoundOn = line == "YES";
  }
  if (line.compare(0, 5, "LEVEL") == 0) {
    line = From(line, 7);
    StartLevel = InRangeOrDefault(SettingNumber(line), 80);
  }
  if (line.compare(0, 7, "PLAYERS") == 0) {
    line = From(line, 9);
    PlayerCount = InRangeOrDefault(SettingNumber(line), 8);
  }
  if (line.compare(0, 5, "SPEED") == 0) {
    line = From(line, 7);
    GameSpeed = InRangeOrDefault(SettingNumber(line), 7);
  }
  if (line.compare(0, 4, "NAME") == 0 && line.size() >= 5) {
    const uint8_t i = SettingNumber(line.substr(4, 1));
    if (i < 1 || i > 8) return;
    std::string name = From(line, 7).substr(0, 8);
    if (name.empty()) name = "PLAYER" + line.substr(4, 1);
    PlayerNames[i] = name;
  }
}

void ReadSettings() {
  std::FILE* file = DosOpenRead(SettingsFileName);
  if (file == nullptr) {
    // Missing, or there and unreadable (and then left as it is): the game
    // goes on with the defaults.
    if (DosFileExists(SettingsFileName))
      TellOnce("Cannot read BRAMBO.INI: the game goes on with the default settings.");
    for (const char* line : DefaultSettingsLines) ReadSettingsEntry(line);
    return;
  }
  std::string text(SettingsReadLimit, '\0');
  text.resize(std::fread(&text[0], 1, text.size(), file));
  std::fclose(file);
  size_t pos = 0;
  std::string line;
  NextSettingsLine(text, pos, line);  // an empty file yields one empty line
  do {
    ReadSettingsEntry(line);
  } while (NextSettingsLine(text, pos, line));
}
