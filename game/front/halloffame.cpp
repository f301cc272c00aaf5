#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "game/data/highscores.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/front/front.h"
#include "game/front/outcome.h"
#include "gfx/artwork.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/timer.h"
#include "pc/bioskeys.h"
#include "pc/dos.h"

// Leading spaces, then a decimal number with an optional sign; 0 otherwise.
int32_t ScoreOf(const std::string& entry) {
  const size_t at = entry.find('@');
  const std::string text = at == std::string::npos ? entry : entry.substr(at + 1);
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  if (i == text.size()) return 0;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(uint8_t(text[i]))) return 0;
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) return 0;  // not a 32-bit number
  }
  return int32_t(negative ? -value : value);
}

static std::string NamePart(const std::string& entry) { return entry.substr(0, entry.find('@')); }

static std::string ScorePart(const std::string& entry) {
  const size_t at = entry.find('@');
  return at == std::string::npos ? std::string() : entry.substr(at + 1);
}

void ShowHallOfFame(bool waitForKey) {
  StartSoundTimer();
  FillBox(52, 52, 224, 148, 0);
  for (int i = 1; i <= 10; ++i) DrawSmallText(93, uint8_t(52 + 12 * i), ". . . . . . . . . . . . . ");
  for (int i = 1; i <= 10; ++i) {
    const uint8_t y = uint8_t(52 + 12 * i);
    if (HighScores[i].compare(0, 1, "@") != 0) DrawSmallText(93, y, NamePart(HighScores[i]));
    DrawSmallTextRight(236, y, ScorePart(HighScores[i]));
  }
  if (waitForKey) {
    FlushKeys();
    const std::string prompt = "PRESS ANY KEY";
    do {
      DrawSmallText(SmallTextCentreX(prompt), 187, prompt);
    } while (!BiosKeyWaiting());
    FlushKeys();
    FillBox(52, 52, 224, 148, 0);
  }
  StopSoundTimer();
}

static bool Unnamed(const std::string& name) { return name.compare(0, 6, "PLAYER") == 0; }

// A later player can push an earlier one's new entry down or out: the
// slots move with their entries.
static void InsertNewScores(uint8_t playerCount, uint8_t slots[11]) {
  for (int p = 1; p <= playerCount; ++p) {
    const int32_t score = PlayerScore[p];
    if (score <= ScoreOf(HighScores[10])) continue;
    int j = 10;
    do {
      if (score > ScoreOf(HighScores[j])) j--;
    } while (j != 0 && score > ScoreOf(HighScores[j]));
    j++;
    for (int m = 10; m >= j + 1; --m) {
      HighScores[m] = HighScores[m - 1];
      slots[m] = slots[m - 1];
    }
    slots[j] = uint8_t(p);
    HighScores[j] = std::to_string(score);
  }
}

static bool QuitAsked;

static void QuitOnceSaved() { QuitAsked = true; }

static void AskName(uint8_t p) {
  DrawText(21, 30, "ENTER YOUR", 68);
  DrawText(100, 60, "NAME", 68);
  DrawText(62, 90, "PLAYER " + std::to_string(p), 94);
  FadeIn(false);
  if (!QuitAsked) {
    std::string name = EnterText(130, 120);
    for (char& c : name) c = char(std::tolower(uint8_t(c)));
    PlayerNames[p] = name.substr(0, 8);
  }
  FadeOut(false);
}

// The name part ends at the first "@": one in a name (from the settings
// file) would cut the score in two.
static std::string TableName(std::string name) {
  name.erase(std::remove(name.begin(), name.end(), '@'), name.end());
  return name;
}

// The entries of the file that the table lacks (another game's, played in
// the same folder since this one read it) go in at their places, below
// equal scores as a new score goes; the ten best stay. An entry this game
// pushed out comes back in below them all and falls out again.
static void MergeTable(const std::string (&onDisk)[11]) {
  bool matched[11] = {};
  std::vector<std::string> table(HighScores + 1, HighScores + 11);
  for (int i = 1; i <= 10; ++i) {
    int k = 1;
    while (k <= 10 && (matched[k] || HighScores[k] != onDisk[i])) ++k;
    if (k <= 10) {
      matched[k] = true;
      continue;
    }
    size_t at = 0;
    while (at < table.size() && ScoreOf(table[at]) >= ScoreOf(onDisk[i])) ++at;
    table.insert(table.begin() + long(at), onDisk[i]);
  }
  for (int j = 1; j <= 10; ++j) HighScores[j] = table[size_t(j - 1)];
}

// The marks of this game's entries follow them where the merge moved them.
static void SaveTable(uint8_t slots[11]) {
  std::string ours[11];
  for (int j = 1; j <= 10; ++j)
    if (slots[j] != 0) ours[j] = HighScores[j];
  UpdateHighScoreFile(MergeTable);
  uint8_t moved[11] = {};
  for (int j = 1; j <= 10; ++j) {
    if (slots[j] == 0) continue;
    int k = 1;
    while (k <= 10 && (moved[k] != 0 || HighScores[k] != ours[j])) ++k;
    if (k <= 10) moved[k] = slots[j];
  }
  std::copy(moved, moved + 11, slots);
}

// Ctrl-Break (the close button, a termination) while the names are asked
// keeps the scores: the name typed so far, or the player's name, goes in,
// the table is saved, and then the break is passed on.
void EnterHallOfFame(uint8_t playerCount, bool breakCame) {
  const InterruptHandler quit = DosGetVector(0x23);
  DosSetVector(0x23, QuitOnceSaved);
  QuitAsked = breakCame;
  uint8_t slots[11] = {};
  InsertNewScores(playerCount, slots);
  for (int j = 1; j <= 10; ++j) {
    const uint8_t p = slots[j];
    if (p == 0) continue;
    FillBox(0, 0, 320, 200, 0);
    PaletteBlack();
    if (Unnamed(PlayerNames[p]) && !QuitAsked) AskName(p);
    HighScores[j] = TableName(PlayerNames[p]) + "@" + HighScores[j];
  }
  SaveTable(slots);  // the places after the merge
  OutcomeHallOfFameTaken(slots);
  DosSetVector(0x23, quit);
  if (QuitAsked && quit != nullptr) quit();
  FillBox(0, 0, 320, 200, 0);
  DrawText(65, 0, "HALL OF", 68);
  DrawText(108, 28, "FAME", 94);
  ShowHallOfFame(false);
  for (int j = 1; j <= 10; ++j) {
    if (slots[j] == 0) continue;
    PutImage(70, int16_t(50 + 12 * j), BerryPicture(1, j));
    PutImage(250, int16_t(50 + 12 * j), BerryPicture(1, j));
  }
  FadeIn(false);
  Pause(false);
  FadeOut(false);
  FillBox(0, 0, 320, 200, 0);
}
