/*
 * Checks how BRAMBO.INI is created, written and read, and what happens when it or the hall of fame
 * file cannot be used. The settings live in globals, so tests first give them values other than
 * the defaults where a default is expected, to show that the call really set them. The reading
 * rules are a table of small files, each run through ReadSettings with all the settings checked,
 * not only the one it names.
 */
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/data/highscores.h"
#include "game/data/settings.h"
#include "host/headless/headless.h"
#include "tests/front/front_fixture.h"

using SettingsTest = FrontTest;

// The order of the file made when none exists, with SOUND first; WriteSettings puts LEVEL first
// and SOUND fourth.
static const char* const DefaultSettingsText =
    "SOUND=YES\r\nPLAYERS=1\r\nLEVEL=1\r\nSPEED=1\r\nNAME1=PLAYER 1\r\nNAME2=PLAYER 2\r\n"
    "NAME3=PLAYER 3\r\nNAME4=PLAYER 4\r\nNAME5=PLAYER 5\r\nNAME6=PLAYER 6\r\nNAME7=PLAYER 7\r\n"
    "NAME8=PLAYER 8\r\n";

TEST_F(SettingsTest, MissingFilesAreCreatedWithDefaultsAndRead) {
  std::filesystem::remove("BRAMBO.INI");
  std::filesystem::remove("BRAMBO.HI");
  SoundOn = false;
  PlayerCount = 5;
  PlayerNames[3] = "X";
  HighScores[1] = "zz@1";
  LoadDataFiles();
  EXPECT_EQ(ReadFileText("BRAMBO.INI"), DefaultSettingsText);
  EXPECT_TRUE(SoundOn);
  EXPECT_EQ(PlayerCount, 1);
  EXPECT_EQ(StartLevel, 1);
  EXPECT_EQ(GameSpeed, 1);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(PlayerNames[i], "PLAYER " + std::to_string(i));
  EXPECT_EQ(HighScores[1], "pib@10000");
  EXPECT_EQ(HighScores[10], "frum@200");
}

TEST_F(SettingsTest, WrittenFileHoldsTheSettingsInItsOrder) {
  StartLevel = 7;
  GameSpeed = 3;
  PlayerCount = 2;
  SoundOn = false;
  PlayerNames[1] = "ann";
  PlayerNames[2] = "";
  WriteSettings();
  EXPECT_EQ(ReadFileText("BRAMBO.INI"),
            "LEVEL=7\r\nSPEED=3\r\nPLAYERS=2\r\nSOUND=NO\r\nNAME1=ann\r\nNAME2=\r\nNAME3=PLAYER 3\r\n"
            "NAME4=PLAYER 4\r\nNAME5=PLAYER 5\r\nNAME6=PLAYER 6\r\nNAME7=PLAYER 7\r\nNAME8=PLAYER 8\r\n");
}

// Each case starts from the defaults, reads one file and checks one thing.
struct ReadCase {
  const char* Name;
  const char* File;
  bool Sound;
  uint8_t Players, Level, Speed;
  // The one name expected to differ from "PLAYER n", given in PlayerName. 0 means none, as names
  // count from 1.
  int NameIndex;
  const char* PlayerName;
};

// Only an exact YES turns the sound on. A number with a letter behind it or out of range gives the
// default, not the nearest value. In the forty-character line the first 25 characters end at the
// 7, so the level is 7; the rest is dropped and SPEED is still read from the next line. An empty
// name becomes "PLAYER2", without the space that the default has.
static const ReadCase ReadCases[] = {
    {"SoundNo", "SOUND=NO\r\n", false, 1, 1, 1, 0, ""},
    {"SoundLowerCaseYes", "SOUND=yes\r\n", false, 1, 1, 1, 0, ""},
    {"SoundEmpty", "SOUND=\r\n", false, 1, 1, 1, 0, ""},
    {"SoundColon", "SOUND:YES\r\nPLAYERS:4\r\n", true, 4, 1, 1, 0, ""},
    {"PlayersTrailingLetterFallsBack", "PLAYERS=3x\r\n", true, 1, 1, 1, 0, ""},
    {"PlayersLeadingSpaces", "PLAYERS=  3\r\n", true, 3, 1, 1, 0, ""},
    {"PlayersZeroFallsBack", "PLAYERS=0\r\n", true, 1, 1, 1, 0, ""},
    {"PlayersTwoHundredFallsBack", "PLAYERS=200\r\n", true, 1, 1, 1, 0, ""},
    {"LevelAndSpeed", "LEVEL=40\r\nSPEED=7\r\n", true, 1, 40, 7, 0, ""},
    {"LevelOutOfRange", "LEVEL=81\r\nSPEED=8\r\n", true, 1, 1, 1, 0, ""},
    {"LastValueWins", "SPEED=2\r\nSPEED=5\r\n", true, 1, 1, 5, 0, ""},
    {"LowerCaseKeyIgnored", "players=4\r\n SPEED=3\r\n", true, 1, 1, 1, 0, ""},
    {"EmptyNameGetsDefault", "NAME2=\r\n", true, 1, 1, 1, 2, "PLAYER2"},
    {"LongNameCut", "NAME3=ABCDEFGHIJK\r\n", true, 1, 1, 1, 3, "ABCDEFGH"},
    {"FortyCharacterLineReadAsTwentyFive", "LEVEL=0000000000000000007abcdefghijklmno\r\nSPEED=2\r\n", true, 1, 7, 2, 0,
     ""},
    {"NameKeepsEightOfALongLine", "NAME4=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\r\n", true, 1, 1, 1, 4, "ABCDEFGH"},
    {"NameNineIgnored", "NAME9=NOBODY\r\n", true, 1, 1, 1, 0, ""},
    {"LoneLineFeeds", "SPEED=4\nPLAYERS=6\n", true, 6, 1, 4, 0, ""},
    {"NoFinalLineEnd", "SPEED=6", true, 1, 1, 6, 0, ""},
    {"EmptyFile", "", true, 1, 1, 1, 0, ""},
};

class ReadSettingsTest : public FrontTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadSettingsTest, Reads) {
  const ReadCase& c = GetParam();
  WriteFileText("BRAMBO.INI", c.File);
  ReadSettings();
  EXPECT_EQ(SoundOn, c.Sound);
  EXPECT_EQ(PlayerCount, c.Players);
  EXPECT_EQ(StartLevel, c.Level);
  EXPECT_EQ(GameSpeed, c.Speed);
  for (int i = 1; i <= 8; ++i) {
    // The other names are checked too, so a line that changes the wrong player fails.
    const std::string expected = i == c.NameIndex ? c.PlayerName : "PLAYER " + std::to_string(i);
    EXPECT_EQ(PlayerNames[i], expected) << "name " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadSettingsTest, ::testing::ValuesIn(ReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Name); });

// The game goes on when its files can be neither read nor written (a
// folder stands in the way of both): on the defaults, saying so once for
// each file and way, and the folders stay.
TEST_F(SettingsTest, UnusableFilesAreLeftAndToldOfOnce) {
  std::filesystem::remove("BRAMBO.INI");
  std::filesystem::remove("BRAMBO.HI");
  // A folder under the file's name makes both opening and creating the file fail.
  std::filesystem::create_directory("BRAMBO.INI");
  std::filesystem::create_directory("BRAMBO.HI");
  PlayerCount = 3;
  PlayerNames[2].clear();
  HighScores[1] = "zz@1";
  LoadDataFiles();
  // Two rounds of writing, yet each message about writing may appear only once in the output
  // below.
  for (int i = 0; i < 2; ++i) {
    WriteSettings();
    WriteHighScores();
  }
  EXPECT_EQ(PlayerCount, 1);
  EXPECT_EQ(PlayerNames[2], "PLAYER 2");
  EXPECT_EQ(HighScores[1], "pib@10000");
  EXPECT_EQ(HeadlessTextOutput(),
            (std::vector<std::string>{"Cannot read BRAMBO.INI: the game goes on with the default settings.",
                                      "Cannot read BRAMBO.HI: the game goes on with the default hall of fame.",
                                      "Cannot write BRAMBO.INI: the settings are not saved.",
                                      "Cannot write BRAMBO.HI: the hall of fame is not saved."}));
  EXPECT_TRUE(std::filesystem::is_directory("BRAMBO.INI"));
  EXPECT_TRUE(std::filesystem::is_directory("BRAMBO.HI"));
}

// A NUL in a name read from the file is a character like any other: it is
// written back with the rest of the name.
TEST_F(SettingsTest, NameWithANulIsWrittenWhole) {
  // The length is given because a string built from the bare literal would end at the NUL: 6
  // characters for "NAME2=", 3 for the name and 2 for the line end make 11.
  WriteFileText("BRAMBO.INI", std::string("NAME2=A\0B\r\n", 11));
  ReadSettings();
  ASSERT_EQ(PlayerNames[2], std::string("A\0B", 3));
  WriteSettings();
  const std::string file = ReadFileText("BRAMBO.INI");
  // The line end and "NAME3=" right behind the name show that nothing was cut or added.
  EXPECT_NE(file.find(std::string("\r\nNAME2=A\0B\r\nNAME3=", 19)), std::string::npos);
  // Emptied so that the second read has to bring the name back from the written file.
  PlayerNames[2].clear();
  ReadSettings();
  EXPECT_EQ(PlayerNames[2], std::string("A\0B", 3));
}
