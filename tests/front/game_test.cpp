/*
 * Plays whole games on the headless PC and checks the player arrays, the hall of fame file and the
 * screen afterwards. PlayGame returns only when the game is over, so the tests queue their key
 * presses and frame callbacks before calling it. Two-player games are played out by LoseEveryBall,
 * while an observer on the sound effects tells when a GAME OVER screen is due. The scoreboard is
 * also drawn by itself from scores set by hand.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/highscores.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/front/front.h"
#include "game/play/play.h"
#include "game/play/quib.h"
#include "game/sound/sound.h"
#include "host/headless/headless.h"
#include "input/keyboard.h"
#include "pc/dos.h"
#include "tests/front/front_fixture.h"

class GameTest : public FrontTest {
 protected:
  // The relative path is used only after the base set-up has run. copy_file throws when its target
  // exists, so each test has to start in a folder without BRAMBO.DAT. Effects outlives a test and
  // is emptied here.
  void SetUp() override {
    FrontTest::SetUp();
    std::filesystem::copy_file(PlayDir() + "/BRAMBO.DAT", "BRAMBO.DAT");
    Effects.clear();
    PlaySoundObserver = [](uint8_t effect, uint8_t, bool) { Effects.push_back(effect); };
  }
  // The observer is global; left in place it would go on adding to Effects in later tests.
  void TearDown() override {
    PlaySoundObserver = nullptr;
    FrontTest::TearDown();
  }
  // Static because the observer lambda captures nothing and so cannot reach a fixture object.
  static std::vector<uint8_t> Effects;
};
std::vector<uint8_t> GameTest::Effects;

// Launches the quib and then keeps the banana away from it, so every
// life is lost quickly.
static void LoseEveryBall() {
  HeadlessEveryFrame([] {
    static bool down = false;
    // While the quib sits on the banana this flips every frame, so a press is followed by a
    // release and the next press counts as a new one. Off the banana the button stays up.
    down = QuibOnBanana && !down;
    HeadlessButton(0, down);
    HeadlessMouseTo(QuibX < 190 ? 620 : 20, 100);
  });
}

TEST_F(GameTest, ScoreboardRanksBySignedScoreHigherPlayerFirstOnTies) {
  const char* names[4] = {"", "ANN", "BOB", "CID"};
  const int32_t scores[4] = {0, 500, 900, 500};
  for (int p = 1; p <= 3; ++p) {
    PlayerNames[p] = names[p];
    PlayerScore[p] = scores[p];
    PlayerLevel[p] = uint8_t(p + 10);
    PlayerLives[p] = 2;
  }
  // 255 marks a player who is out, shown as DEADBERRY; 254 is still a number of lives and is
  // printed as such.
  PlayerLives[1] = 255;
  PlayerLives[3] = 254;
  ShowScoreboard(3);
  // Rows are 18 pixels apart. BOB leads with 900; ANN and CID tie at 500, and CID, player 3, comes
  // above ANN, player 1.
  EXPECT_TRUE(ShowsSmallText(64, 41, "BOB"));
  EXPECT_TRUE(ShowsSmallText(64, 59, "CID"));
  EXPECT_TRUE(ShowsSmallText(64, 77, "ANN"));
  EXPECT_TRUE(ShowsSmallText(189, 59, "254"));
  EXPECT_TRUE(ShowsSmallText(170, 77, "DEADBERRY"));
  EXPECT_TRUE(ShowsSmallText(148, 77, "11"));
  EXPECT_TRUE(ShowsSmallText(234, 41, "900"));
  // The big digit is the place, not the player's number: the top row belongs to BOB, player 2, and
  // shows 1.
  EXPECT_TRUE(ShowsBigText(40, 38, "1", 36));
  EXPECT_TRUE(ShowsBigText(267, 74, "3", 100));
  EXPECT_TRUE(ShowsSmallText(220, 15, "SCORE"));

  // Compared as unsigned, -5 would be a huge score and keep BOB on top; signed, he drops to the
  // third row.
  PlayerScore[2] = -5;
  ShowScoreboard(3);
  EXPECT_TRUE(ShowsSmallText(64, 41, "CID"));
  EXPECT_TRUE(ShowsSmallText(64, 77, "BOB"));
}

TEST_F(GameTest, EscapeInTheFirstTurnEndsTheGameWithoutHallOfFame) {
  PlayerNames[1] = "ANN";
  PlayerNames[2] = "BOB";
  const std::vector<uint8_t> hallOfFame = ReadFileBytes("BRAMBO.HI");
  HeadlessAt(HeadlessRetraces() + 400, [] { HeadlessKeyDown(ScanEscape, 27); });
  HeadlessAt(HeadlessRetraces() + 420, [] { HeadlessKeyUp(ScanEscape); });
  PlayGame(2, 1);
  EXPECT_EQ(PlayerLives[1], 3);
  EXPECT_EQ(PlayerLives[2], 3);
  EXPECT_EQ(ReadFileBytes("BRAMBO.HI"), hallOfFame);
  // Effect 11 goes with the GAME OVER screen, as the two-player test below relies on, so it must
  // not sound when the game is given up.
  for (uint8_t effect : Effects) EXPECT_NE(effect, 11);
  EXPECT_EQ(TurnQuit, nullptr) << "points at the returned game's quit flag";
}

// Beyond level 80 a player goes back to level 1 one speed higher; the
// speed chosen for the game is what stays set afterwards.
TEST_F(GameTest, TheChosenSpeedOutlastsAPlayerSpeedingUp) {
  PlayerNames[1] = "ANN";
  GameSpeed = 7;
  HeadlessAt(HeadlessRetraces() + 400, [] { HeadlessKeyDown(ScanEscape, 27); });
  HeadlessAt(HeadlessRetraces() + 420, [] { HeadlessKeyUp(ScanEscape); });
  // Level 81 wraps to 81 - 80 = 1 and the speed rises from 7 to 8, but only in PlayerSpeed.
  PlayGame(1, 81);
  EXPECT_EQ(PlayerSpeed[1], 8);
  EXPECT_EQ(PlayerLevel[1], 1);
  EXPECT_EQ(GameSpeed, 7);
}

TEST_F(GameTest, TwoPlayersPlayUntilBothAreOutThenTheTableIsSaved) {
  HeadlessSetRetraceLimit(0);
  PlayerNames[1] = "ANN";
  PlayerNames[2] = "BOB";
  const std::vector<uint8_t> hallOfFame = ReadFileBytes("BRAMBO.HI");
  // Static so that the lambdas without captures can reach it, and therefore emptied by hand for
  // repeated runs.
  static std::vector<std::string> gameOvers;
  gameOvers.clear();
  PlaySoundObserver = [](uint8_t effect, uint8_t, bool) {
    Effects.push_back(effect);
    if (effect != 11) return;
    // The look comes 70 retraces after the effect, when the screen has been drawn. A name starts
    // 13 pixels left of the centre for each letter, so these three-letter names start at 160 - 39
    // = 121.
    HeadlessAt(HeadlessRetraces() + 70, [] {
      for (const char* name : {"ANN", "BOB"})
        if (ShowsBigText(52, 60, "GAME OVER", 180) && ShowsBigText(160 - 13 * 3, 100, name, 148))
          gameOvers.push_back(name);
    });
  };
  LoseEveryBall();
  PlayGame(2, 1);
  EXPECT_EQ(gameOvers, (std::vector<std::string>{"ANN", "BOB"}));
  EXPECT_EQ(PlayerLives[1], 255);
  EXPECT_EQ(PlayerLives[2], 255);
  EXPECT_NE(ReadFileBytes("BRAMBO.HI"), hallOfFame);  // rewritten with fresh keys
  EXPECT_EQ(TurnQuit, nullptr) << "points at the returned game's quit flag";
}

// The close button at the last GAME OVER screen or at the last scoreboard:
// the scores go into the hall of fame under the players' names, the table
// is saved, and the break is passed on.
TEST_F(GameTest, ClosingAtTheEndOfAGameKeepsTheScores) {
  HeadlessSetRetraceLimit(0);
  static bool atTheScoreboard, passedOn, closed;  // passedOn: the break, after the table was saved
  LoseEveryBall();
  // Both frame callbacks are needed: the one from LoseEveryBall plays the game out, this one waits
  // for the screen at which to close.
  HeadlessEveryFrame([] {
    // GAME OVER also appears when the first player is out; only with both at 255 is it the last
    // one.
    const bool over = PlayerLives[1] == 255 && PlayerLives[2] == 255;
    const bool there = atTheScoreboard ? ShowsSmallText(70, 15, "NAME") : ShowsBigText(52, 60, "GAME OVER", 180);
    if (over && there && !closed) {
      closed = true;
      HeadlessCloseWindow();
    }
  });
  for (const bool scoreboard : {false, true}) {
    // With every entry at -1 any score from 0 up enters, so both players get in however badly they
    // play, and third place stays old.
    for (int i = 1; i <= 10; ++i) HighScores[i] = "old@-1";
    WriteHighScores();
    PlayerNames[1] = "ANN";
    PlayerNames[2] = "BOB";
    atTheScoreboard = scoreboard;
    passedOn = closed = false;
    // The break's own handler would end the program: by then the table
    // must be saved.
    static std::vector<uint8_t> before;
    before = ReadFileBytes("BRAMBO.HI");
    // The handler compares the file with its bytes from before the game, so passedOn becomes true
    // only if the table was saved before the break arrived.
    DosSetVector(0x23, [] { passedOn = ReadFileBytes("BRAMBO.HI") != before; });
    PlayGame(2, 1);
    EXPECT_TRUE(closed) << scoreboard;
    EXPECT_TRUE(passedOn) << scoreboard;
    ReadHighScores();
    // Which player scored more is not fixed, so the names are sorted, and four characters keep
    // "ANN@" without the score.
    std::vector<std::string> names = {HighScores[1].substr(0, 4), HighScores[2].substr(0, 4)};
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ANN@", "BOB@"})) << scoreboard;
    EXPECT_EQ(HighScores[3], "old@-1") << scoreboard;
  }
}
