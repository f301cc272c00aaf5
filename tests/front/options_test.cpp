/*
 * Works the options screen with queued keys and checks the settings it leaves in the globals and
 * in BRAMBO.INI. OptionsScreen returns only at a closing key (X, Z, Escape or space here), so each
 * run of keys ends with one. Looks at the screen are timed to fall between two keys.
 */
#include <filesystem>
#include <string>

#include "game/data/passwords.h"
#include "game/data/settings.h"
#include "game/front/front.h"
#include "game/sound/sound.h"
#include "gfx/artwork.h"
#include "host/headless/headless.h"
#include "input/timer.h"
#include "tests/front/front_fixture.h"

using OptionsTest = FrontTest;

TEST_F(OptionsTest, PlayersAndSpeedCycleBackToOne) {
  uint8_t playersSeen[9] = {};
  // Key number i comes at 10 * i and the look 5 retraces later. The index is captured by value
  // because the loop is over when the callbacks run.
  for (int i = 1; i <= 8; ++i) HeadlessAt(HeadlessRetraces() + 10 * i + 5, [&, i] { playersSeen[i] = PlayerCount; });
  // Eight P go from 1 up to 8 and back to 1; seven G do the same for the speeds 1 to 7.
  TypeLater("PPPPPPPPGGGGGGGX");
  OptionsScreen();
  EXPECT_EQ(playersSeen[1], 2);
  EXPECT_EQ(playersSeen[7], 8);
  EXPECT_EQ(PlayerCount, 1);
  EXPECT_EQ(GameSpeed, 1);
  EXPECT_EQ(TimerState.Installed, 0);
}

TEST_F(OptionsTest, ClosingWritesTheSettings) {
  TypeLater("PGGS ");
  OptionsScreen();
  // 44 characters reach just past "NAME1", leaving out the names.
  EXPECT_EQ(ReadFileText("BRAMBO.INI").substr(0, 44), "LEVEL=1\r\nSPEED=3\r\nPLAYERS=2\r\nSOUND=NO\r\nNAME1");
  EXPECT_EQ(ReadFileText("BRAMBO.INI").substr(ReadFileText("BRAMBO.INI").size() - 16), "NAME8=PLAYER 8\r\n");
}

TEST_F(OptionsTest, OnlyPasswordsOfTheFirstFortyLevelsAreTaken) {
  TypeLater(std::string("L") + LevelPasswords[7] + "\r");
  // The password is entered by retrace 100, so Escape at 200 finds the main options again.
  TypeLater("\x1b", 200);
  OptionsScreen();
  EXPECT_EQ(StartLevel, 7);

  TypeLater(std::string("L") + LevelPasswords[52] + "\r");
  TypeLater("\x1b", 200);
  OptionsScreen();
  // Level 52 is refused, and the 7 from before is not kept either: the start level goes back to 1.
  EXPECT_EQ(StartLevel, 1);
  EXPECT_NE(ReadFileText("BRAMBO.INI").find("LEVEL=1\r\n"), std::string::npos);
}

TEST_F(OptionsTest, MasterCodeTogglesCheatModeAndItsPicture) {
  StartLevel = 9;
  bool pictureShown = false;
  // Falls after the code has been entered and before the Z at 200 closes the screen.
  HeadlessAt(HeadlessRetraces() + 190, [&] { pictureShown = ScreenShowsImage(245, 54, FizzPicture); });
  TypeLater(std::string("L") + MasterCode + "\r");
  TypeLater("Z", 200);
  OptionsScreen();
  EXPECT_TRUE(pictureShown);
  EXPECT_TRUE(CheatMode);
  EXPECT_EQ(StartLevel, 1);
  EXPECT_FALSE(ScreenShowsImage(245, 54, FizzPicture)) << "the box is cleared on closing";

  bool pictureShownOnEntry = false;
  HeadlessAt(HeadlessRetraces() + 5, [&] { pictureShownOnEntry = ScreenShowsImage(245, 54, FizzPicture); });
  // The same code again switches cheat mode off; the picture seen at 5 shows that it was still on
  // at entry.
  TypeLater(std::string("L") + MasterCode + "\r");
  TypeLater("Z", 200);
  OptionsScreen();
  EXPECT_TRUE(pictureShownOnEntry);
  EXPECT_FALSE(CheatMode);
}

TEST_F(OptionsTest, NamesAreAskedForTheCurrentPlayersOnly) {
  PlayerCount = 2;
  bool askedFor[3] = {};
  HeadlessAt(HeadlessRetraces() + 15, [&] { askedFor[1] = ShowsBigText(62, 150, "PLAYER 1", 68); });
  HeadlessAt(HeadlessRetraces() + 175, [&] { askedFor[2] = ShowsBigText(62, 150, "PLAYER 2", 68); });
  // N and twelve letters with Enter last until 140, so the second prompt stands when it is looked
  // at at 175. The bare Enter at 180 leaves player 2 as "PLAYER 2".
  TypeLater("NABCDEFGHIJKL\r", 10);
  TypeLater("\r", 180);
  TypeLater("X", 220);
  PlayerNames[3] = "KEEP";
  OptionsScreen();
  EXPECT_TRUE(askedFor[1]);
  EXPECT_TRUE(askedFor[2]);
  EXPECT_EQ(PlayerNames[1], "ABCDEFGH");
  EXPECT_EQ(PlayerNames[2], "PLAYER 2");
  EXPECT_EQ(PlayerNames[3], "KEEP");
}

TEST_F(OptionsTest, SoundSwitchesTheTitleMusicAtOnce) {
  std::filesystem::copy_file(PlayDir() + "/BRAMBO.DSM", "BRAMBO.DSM");
  WriteFileBytes("SOUND.CFG", {0, 0, 0x20, 0x02, 7, 1, 0x44, 0xAC});  // started, silent
  StartMusic();
  ASSERT_TRUE(MusicPlaying);
  bool playingAfterFirstS = true;
  // Between the S at 10 and the S at 20, while the sound is off.
  HeadlessAt(HeadlessRetraces() + 15, [&] { playingAfterFirstS = MusicPlaying; });
  TypeLater("SSX");
  OptionsScreen();
  EXPECT_FALSE(playingAfterFirstS);
  EXPECT_TRUE(SoundOn);
  EXPECT_TRUE(MusicPlaying);
  StopMusic();
}
