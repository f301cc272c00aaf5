#include "game/data/settings.h"

#include <cstdio>

#include "game/data/datafile.h"
#include "game/data/highscores.h"
#include "platform/dos.h"

bool SoundOn = true;
uint8_t StartLevel = 1;
uint8_t PlayerCount = 1;
uint8_t GameSpeed = 1;
std::string PlayerNames[9];

static const char* const SettingsFileName = "BRAMBO.INI";

void LoadDataFiles() {
  if (!DosFileExists(SettingsFileName)) WriteDefaultSettings();
  if (!DosFileExists("BRAMBO.HI")) WriteDefaultHighScores();
  ReadSettings();
  ReadHighScores();
}

static void WriteSettingsLines(const std::string* lines, int count) {
  WriteDataFile(SettingsFileName, "BRM2.INI", [&](std::FILE* file) {
    for (int i = 0; i < count; ++i) std::fprintf(file, "%s\r\n", lines[i].c_str());
  });
}

void WriteDefaultSettings() {
  const std::string lines[12] = {"SOUND=YES",      "PLAYERS=1",      "LEVEL=1",        "SPEED=1",
                                 "NAME1=PLAYER 1", "NAME2=PLAYER 2", "NAME3=PLAYER 3", "NAME4=PLAYER 4",
                                 "NAME5=PLAYER 5", "NAME6=PLAYER 6", "NAME7=PLAYER 7", "NAME8=PLAYER 8"};
  WriteSettingsLines(lines, 12);
}

void WriteSettings() {
  std::string lines[12] = {"LEVEL=" + std::to_string(StartLevel), "SPEED=" + std::to_string(GameSpeed),
                           "PLAYERS=" + std::to_string(PlayerCount), std::string("SOUND=") + (SoundOn ? "YES" : "NO")};
  for (int i = 1; i <= 8; ++i) lines[3 + i] = "NAME" + std::to_string(i) + "=" + PlayerNames[i];
  WriteSettingsLines(lines, 12);
}

// One text line of at most 25 characters; the rest of the line is skipped.
// CR LF, a lone CR or a lone LF end it. Returns false at the end of the file.
static bool ReadSettingsLine(std::FILE* file, std::string& line) {
  line.clear();
  int c = std::fgetc(file);
  if (c == EOF) return false;
  while (c != EOF && c != '\r' && c != '\n') {
    if (line.size() < 25) line += char(c);
    c = std::fgetc(file);
  }
  if (c == '\r') {
    c = std::fgetc(file);
    if (c != '\n' && c != EOF) std::ungetc(c, file);
  }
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
static uint8_t InRangeOrDefault(uint8_t value, uint8_t highest) {
  return value >= 1 && value <= highest ? value : 1;
}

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
  std::FILE* file = DosOpen(SettingsFileName, "rb");
  if (file == nullptr) return;
  std::string line;
  if (!ReadSettingsLine(file, line)) line.clear();  // an empty file yields one empty line
  do {
    ReadSettingsEntry(line);
  } while (ReadSettingsLine(file, line));
  std::fclose(file);
}
