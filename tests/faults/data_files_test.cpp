// Every data file missing, empty, cut in half or full of garbage: the game
// still reaches the title screen, plays and quits with its exit text and
// exit code 0, writing only the messages the failure calls for.
#include <algorithm>
#include <filesystem>

#include "game/data/highscores.h"
#include "tests/faults/program_run.h"

namespace {

enum class Sound { Heard, Silent, Either };

struct FileCase {
  const char* Name;
  std::vector<std::string> Files;
  Damage How;
  std::vector<std::string> Allowed;  // every message of the run is one of these
  int Times;                         // how many messages; -1: any number
  bool Plays;
  Sound InPlay;
  const char* Visits = "";  // title menu screens that show the file's contents
};

const std::vector<std::string> Effects(EffectFileNames, EffectFileNames + 12);
std::vector<std::string> EffectLines() {
  std::vector<std::string> lines;
  for (const std::string& name : Effects)
    for (const char* line : {": File damaged.", ": Invalid file format."}) lines.push_back(name + line);
  return lines;
}
const std::string NoConfig =
    "No usable SOUND.CFG, so the game is silent: put one in the data directory "
    "(the README tells how).";
const std::string NoCard = "Error Initializing the Sound System.";

// The music's line comes each time the title screen opens (at the start
// and after the game); the card settings' line also each time it closes,
// where the effects are loaded (even before the quit).
const FileCase Cases[] = {
    // An empty level file has no level 1: the game goes back to the title
    // at once. Half the file still holds level 1.
    {"LevelFileEmpty", {"BRAMBO.DAT"}, Damage::Empty, {}, 0, false, Sound::Either},
    {"LevelFileTruncated", {"BRAMBO.DAT"}, Damage::Truncated, {}, 0, true, Sound::Heard},
    {"LevelFileGarbage", {"BRAMBO.DAT"}, Damage::Garbage, {}, 0, true, Sound::Heard},
    {"SettingsMissing", {"BRAMBO.INI"}, Damage::Missing, {}, 0, true, Sound::Heard, "O"},
    {"SettingsEmpty", {"BRAMBO.INI"}, Damage::Empty, {}, 0, true, Sound::Heard, "O"},
    {"SettingsTruncated", {"BRAMBO.INI"}, Damage::Truncated, {}, 0, true, Sound::Heard, "O"},
    {"SettingsGarbage", {"BRAMBO.INI"}, Damage::Garbage, {}, 0, true, Sound::Heard, "O"},
    {"HighScoresMissing", {"BRAMBO.HI"}, Damage::Missing, {}, 0, true, Sound::Heard, "H"},
    {"HighScoresEmpty", {"BRAMBO.HI"}, Damage::Empty, {}, 0, true, Sound::Heard, "H"},
    {"HighScoresTruncated", {"BRAMBO.HI"}, Damage::Truncated, {}, 0, true, Sound::Heard, "H"},
    {"HighScoresGarbage", {"BRAMBO.HI"}, Damage::Garbage, {}, 0, true, Sound::Heard, "H"},
    {"MusicMissing", {"BRAMBO.DSM"}, Damage::Missing, {"BRAMBO.DSM: File not found."}, 2, true, Sound::Heard},
    {"MusicEmpty", {"BRAMBO.DSM"}, Damage::Empty, {"BRAMBO.DSM: File damaged."}, 2, true, Sound::Heard},
    {"MusicTruncated", {"BRAMBO.DSM"}, Damage::Truncated, {"BRAMBO.DSM: File damaged."}, 2, true, Sound::Heard},
    {"MusicGarbage", {"BRAMBO.DSM"}, Damage::Garbage, {"BRAMBO.DSM: Invalid file format."}, 2, true, Sound::Heard},
    // A FIFO or a folder in the place of a sound file is a missing file.
    {"MusicFifo", {"BRAMBO.DSM"}, Damage::Fifo, {"BRAMBO.DSM: File not found."}, 2, true, Sound::Heard},
    {"MusicFolder", {"BRAMBO.DSM"}, Damage::Folder, {"BRAMBO.DSM: File not found."}, 2, true, Sound::Heard},
    {"CardSettingsMissing", {"SOUND.CFG"}, Damage::Missing, {NoConfig}, 4, true, Sound::Silent},
    {"CardSettingsFifo", {"SOUND.CFG"}, Damage::Fifo, {NoConfig}, 4, true, Sound::Silent},
    {"CardSettingsFolder", {"SOUND.CFG"}, Damage::Folder, {NoConfig}, 4, true, Sound::Silent},
    {"CardSettingsEmpty", {"SOUND.CFG"}, Damage::Empty, {NoConfig}, 4, true, Sound::Silent},
    {"CardSettingsTruncated", {"SOUND.CFG"}, Damage::Truncated, {NoConfig}, 4, true, Sound::Silent},
    {"CardSettingsGarbage", {"SOUND.CFG"}, Damage::Garbage, {NoCard}, -1, true, Sound::Either},
    {"EffectsMissing", Effects, Damage::Missing, {}, 0, true, Sound::Silent},
    // A damaged effect is said once, by name.
    {"EffectsEmpty", Effects, Damage::Empty, EffectLines(), 12, true, Sound::Silent},
    {"EffectsTruncated", Effects, Damage::Truncated, EffectLines(), 12, true, Sound::Silent},
    {"EffectsGarbage", Effects, Damage::Garbage, EffectLines(), 12, true, Sound::Silent},
    {"EffectsFifo", Effects, Damage::Fifo, {}, 0, true, Sound::Silent},
    {"EffectsFolder", Effects, Damage::Folder, {}, 0, true, Sound::Silent},
};

class DamagedFileTest : public GameFilesTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DamagedFileTest, GamePlaysAndQuitsCleanly) {
  const FileCase& c = GetParam();
  for (const std::string& file : c.Files) DamageFile(file, c.How);
  const ProgramRun run = RunWholeGame({c.Visits});
  ASSERT_TRUE(run.ExitedWith0()) << run.Describe();
  EXPECT_TRUE(run.EndsWithExitText()) << run.Describe();
  const std::vector<std::string> messages = run.Messages();
  for (const std::string& line : messages)
    EXPECT_NE(std::find(c.Allowed.begin(), c.Allowed.end(), line), c.Allowed.end()) << run.Describe();
  EXPECT_TRUE(c.Times < 0 || int(messages.size()) == c.Times) << run.Describe();
  EXPECT_EQ(run.PlayFrames > 50, c.Plays) << run.Describe();
  EXPECT_TRUE(c.Plays || run.PlayFrames == 0) << run.Describe();
  EXPECT_TRUE(!c.Plays || c.InPlay == Sound::Either || run.SoundInPlay == (c.InPlay == Sound::Heard)) << run.Describe();

  // The quit wrote the settings whole; a missing hall of fame was made anew.
  const std::string settings = ReadFileText("BRAMBO.INI");
  EXPECT_EQ(settings.rfind("LEVEL=1\r\n", 0), 0u) << settings;
  EXPECT_EQ(std::count(settings.begin(), settings.end(), '\n'), 12) << settings;
  if (c.Files[0] != "BRAMBO.HI" || c.How == Damage::Missing) {
    ReadHighScores();
    EXPECT_EQ(HighScores[1], "pib@10000");
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.Name); });

class MissingLevelFileTest : public GameFilesTest, public ::testing::WithParamInterface<Damage> {};

std::string DamageName(const ::testing::TestParamInfo<Damage>& info) {
  static const char* const Names[] = {"Missing", "Empty", "Truncated", "Garbage", "Fifo", "Folder"};
  return Names[int(info.param)];
}

// The title screen needs no level; the first game does, and ends the
// program with the two lines instead of the exit text. A FIFO or a folder
// in the file's place is a missing file: nothing waits for it.
TEST_P(MissingLevelFileTest, FirstGameEndsTheProgramWithTheTwoLines) {
  DamageFile("BRAMBO.DAT", GetParam());
  const ProgramRun run = RunWholeGame();
  ASSERT_TRUE(run.ExitedWith(1)) << run.Describe();
  EXPECT_EQ(run.Lines, (std::vector<std::string>{
                           "Missing level data - fatal error! Sorry - not enough data to run the game.",
                           "See accompanying text file on contacting us, and downloading QVX freeware.", ""}))
      << run.Describe();
  EXPECT_EQ(run.PlayFrames, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, MissingLevelFileTest, ::testing::Values(Damage::Missing, Damage::Fifo, Damage::Folder),
                         DamageName);

}  // namespace

namespace {

class DamagedHighScoresTest : public GameFilesTest, public ::testing::WithParamInterface<Damage> {};

// A whole game to its end over a damaged hall of fame: the new score is
// ranked among what the file held and the table is written whole.
TEST_P(DamagedHighScoresTest, GameOverEntersTheHallOfFame) {
  DamageFile("BRAMBO.HI", GetParam());
  const bool missing = GetParam() == Damage::Missing;
  if (missing) WriteDefaultHighScores();  // what the game makes of it
  ReadHighScores();
  const std::vector<std::string> before(HighScores + 1, HighScores + 11);
  if (missing) std::filesystem::remove("BRAMBO.HI");
  const ProgramRun run = RunWholeGame({"", true});
  ASSERT_TRUE(run.ExitedWith0()) << run.Describe();
  EXPECT_TRUE(run.EndsWithExitText()) << run.Describe();
  EXPECT_TRUE(run.GameOver) << run.Describe();

  // The table as read, with the new entry (of the name "a") ranked in and
  // the last pushed out, if the score made it.
  ReadHighScores();
  std::vector<std::string> after(HighScores + 1, HighScores + 11), entered;
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i].rfind("a@", 0) == 0) entered.push_back(after[i]);
  EXPECT_LE(entered.size(), 1u);
  after.erase(std::remove(after.begin(), after.end(), entered.empty() ? "" : entered[0]), after.end());
  EXPECT_EQ(after, std::vector<std::string>(before.begin(), before.end() - int(entered.size())));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedHighScoresTest,
                         ::testing::Values(Damage::Missing, Damage::Empty, Damage::Truncated, Damage::Garbage),
                         DamageName);

}  // namespace
