// A game on a level set of levels/: its own passwords and its own hall of fame.
#include <filesystem>
#include <set>
#include <string>

#include "game/data/highscores.h"
#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/front/front.h"
#include "game/play/quib.h"
#include "host/headless/headless.h"
#include "levels/levelfile.h"
#include "pc/level_set.h"
#include "tests/front/front_fixture.h"

namespace {

class SetsTest : public FrontTest {
 protected:
  void SetUp() override {
    FrontTest::SetUp();
    std::filesystem::copy_file(PlayDir() + "/BRAMBO.DAT", "BRAMBO.DAT");
    std::filesystem::create_directory("levels");
    // Twenty levels, each a full grid of berries that burst at a hit.
    std::vector<uint8_t> file(541 * 20, 0);
    for (size_t record = 0; record < 20; ++record)
      for (size_t cell = 0; cell < 180; ++cell) {
        file[record * 541 + 1 + 3 * cell] = 3;
        file[record * 541 + 2 + 3 * cell] = StatusExplode;
      }
    WriteFileBytes("levels/EASY.DAT", file);
  }
};

TEST_F(SetsTest, ASetsPasswordsAreItsOwn) {
  std::set<std::string> seen;
  for (int level = 1; level <= 80; ++level) {
    const std::string password = SetPassword("EASY", level);
    EXPECT_EQ(password.size(), 8u);
    EXPECT_EQ(password.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << password;
    EXPECT_NE(password, LevelPasswords[level]);
    EXPECT_EQ(SetPassword("easy", level), password) << "the name is found in any case";
    seen.insert(password);
  }
  EXPECT_EQ(seen.size(), 80u);
  EXPECT_NE(SetPassword("HARD", 1), SetPassword("EASY", 1));
  std::string error;
  ASSERT_TRUE(UseLevelSet("EASY", false, error));
  EXPECT_EQ(LevelPassword(7), SetPassword("EASY", 7));
  // The options screen takes the set's passwords, of the levels it has.
  struct Case {
    std::string typed;
    uint8_t level;
  };
  for (const Case& c :
       {Case{SetPassword("EASY", 7), 7}, Case{LevelPasswords[7], 1}, Case{SetPassword("EASY", 25), 1}}) {
    TypeLater("L" + c.typed + "\r");
    TypeLater("\x1b", 200);
    OptionsScreen();
    EXPECT_EQ(StartLevel, c.level) << c.typed;
  }
}

// The whole road of a game's end: the set's hall of fame is made on first
// use, the game enters it, and BRAMBO.HI stays byte for byte as it was.
TEST_F(SetsTest, AGameOnASetEntersItsOwnHallOfFame) {
  WriteDefaultHighScores();
  const std::vector<uint8_t> shipped = ReadFileBytes("BRAMBO.HI");
  std::string error;
  ASSERT_TRUE(UseLevelSet("EASY", false, error));
  LoadDataFiles();
  ASSERT_TRUE(std::filesystem::exists("levels/EASY.HI"));
  EXPECT_EQ(HighScores[1], "pib@10000");
  for (int i = 1; i <= 10; ++i) HighScores[i] = "low@" + std::to_string(11 - i);
  WriteHighScores();
  HeadlessSetRetraceLimit(0);
  PlayerNames[1] = "ANN";
  // Launch, then keep away from the quib: a few bursts, then the lives go.
  HeadlessEveryFrame([] {
    static bool down = false;
    down = QuibOnBanana && !down;
    HeadlessButton(0, down);
    HeadlessMouseTo(QuibX < 190 ? 620 : 20, 100);
  });
  PlayGame(1, 1);
  ASSERT_GT(PlayerScore[1], 10);
  EXPECT_EQ(HighScores[1], "ANN@" + std::to_string(PlayerScore[1]));
  EXPECT_EQ(ReadFileBytes("BRAMBO.HI"), shipped);
  CurrentLevelSet = LevelSet();
  ReadHighScores();
  EXPECT_EQ(HighScores[1], "pib@10000");
  ASSERT_TRUE(UseLevelSet("EASY", false, error));
  ReadHighScores();
  EXPECT_EQ(HighScores[1], "ANN@" + std::to_string(PlayerScore[1]));
}

}  // namespace
