/*
 * Checks how scores enter the hall of fame, how names are typed and how the table is drawn and
 * saved. Entries are texts of the form name@score in HighScores[1] to [10], and the tests count on
 * the default table that the fixture leaves there. EnterHallOfFame and EnterText wait for keys, so
 * keys and looks at the screen are queued by retrace before the call. Reading the file back
 * afterwards tells a saved table from one that is only in memory.
 */
#include <string>

#include "game/data/highscores.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/front/front.h"
#include "gfx/artwork.h"
#include "gfx/fonts.h"
#include "host/headless/headless.h"
#include "pc/bioskeys.h"
#include "pc/dos.h"
#include "tests/front/front_fixture.h"

using HallOfFameTest = FrontTest;

TEST_F(HallOfFameTest, ScoreEqualToTheTenthDoesNotEnter) {
  PlayerNames[1] = "ANN";
  // The default tenth entry is frum@200, and a score has to be higher, not equal, to enter.
  PlayerScore[1] = 200;
  EnterHallOfFame(1);
  EXPECT_EQ(HighScores[10], "frum@200");
}

TEST_F(HallOfFameTest, ScoreAboveTheTenthReplacesIt) {
  PlayerNames[1] = "ANN";
  PlayerScore[1] = 201;
  EnterHallOfFame(1);
  EXPECT_EQ(HighScores[9], "og@400");
  EXPECT_EQ(HighScores[10], "ANN@201");  // named on the options screen: kept in upper case
  // Reloads the array from the file, so the same check now covers what was saved.
  ReadHighScores();
  EXPECT_EQ(HighScores[10], "ANN@201");  // and saved
}

// Player 2 (6000) pushes player 1 (5000) from 3 to 4; the prompts come in
// table order, so player 2 names first. Typed names are kept in lower case.
TEST_F(HallOfFameTest, LaterPlayersPushEarlierEntriesAndNameInTableOrder) {
  // Neither player has a name of their own yet, so both are asked. The 5000 of player 1 ties with
  // dax@5000 and goes below it.
  PlayerScore[1] = 5000;
  PlayerScore[2] = 6000;
  bool askedForPlayer2First = false;
  // The look at 70 comes before the first letter at 80. The second name starts at 300, long after
  // the Enter at 110, so that it meets the second prompt.
  HeadlessAt(HeadlessRetraces() + 70, [&] { askedForPlayer2First = ShowsBigText(62, 90, "PLAYER 2", 94); });
  TypeLater("BOB\r", 80);
  TypeLater("ANN\r", 300);
  EnterHallOfFame(2);
  EXPECT_TRUE(askedForPlayer2First);
  EXPECT_EQ(HighScores[1], "pib@10000");
  EXPECT_EQ(HighScores[2], "bob@6000");
  EXPECT_EQ(HighScores[3], "dax@5000");
  EXPECT_EQ(HighScores[4], "ann@5000");
  EXPECT_EQ(HighScores[5], "moxel@4000");
  // Two new entries push two old ones, og@400 and frum@200, off the end.
  EXPECT_EQ(HighScores[10], "kiz@600");
  EXPECT_EQ(PlayerNames[2], "bob");
  EXPECT_EQ(PlayerNames[1], "ann");
}

TEST_F(HallOfFameTest, TwelveLettersStoredAsEightAndEmptyNameLeavesOnlyTheScore) {
  PlayerScore[1] = 900;
  PlayerScore[2] = 700;
  // Fourteen letters are typed, the field takes twelve and the table keeps eight. The Enter falls
  // at 80 + 14 * 10 = 220, well before the one at 400 for player 2.
  TypeLater("ABCDEFGHIJKLMN\r", 80);
  TypeLater("\r", 400);
  EnterHallOfFame(2);
  EXPECT_EQ(HighScores[6], "grimbo@1000");
  EXPECT_EQ(HighScores[7], "abcdefgh@900");
  EXPECT_EQ(HighScores[8], "vep@800");
  EXPECT_EQ(HighScores[9], "@700");
  EXPECT_EQ(PlayerNames[2], "");
}

// An "@" in a name (from the settings file) would split the score: the
// table takes the name without it.
TEST_F(HallOfFameTest, AtSignsInANameLeaveTheScoreWhole) {
  // Kept as it is, AB@9 would give "AB@9@5000", and ScoreOf, reading after the first "@", would
  // find "9@5000" and return 0.
  const struct {
    const char* Name;
    const char* Entry;
  } cases[] = {{"AB@9", "AB9@5000"}, {"@", "@5000"}, {"@@x@", "x@5000"}};
  for (const auto& c : cases) {
    // Starts each case from the default table; otherwise the next 5000 would tie with the last one
    // and land a place lower.
    WriteDefaultHighScores();
    ReadHighScores();
    PlayerNames[1] = c.Name;
    PlayerScore[1] = 5000;
    EnterHallOfFame(1);
    EXPECT_EQ(HighScores[3], c.Entry) << c.Name;
    EXPECT_EQ(ScoreOf(HighScores[3]), 5000) << c.Name;
    // Only the table entry loses its "@"; the player's own name keeps it.
    EXPECT_EQ(PlayerNames[1], c.Name);
  }
}

static bool BreakSeen;
static std::string TableAtBreak;
// Stands in for the break handler: it copies the file at the moment of the break and returns, so
// the test can go on and compare.
static void RecordBreak() {
  BreakSeen = true;
  TableAtBreak = ReadFileText("BRAMBO.HI");
}

// Ctrl-Break (the close button) at player 2's prompt: the letters typed so
// far are player 2's name, player 1 is not asked and goes in under the
// player's name, the table is saved, and only then is the break passed on.
TEST_F(HallOfFameTest, BreakAtThePromptSavesTheTableBeforeItIsPassedOn) {
  DosSetVector(0x23, RecordBreak);
  BreakSeen = false;
  PlayerScore[1] = 5000;
  PlayerScore[2] = 6000;
  // The letters come at 80 and 90 and the window closes at 150, with no Enter in between.
  TypeLater("BO", 80);
  HeadlessAt(HeadlessRetraces() + 150, [] { HeadlessCloseWindow(); });
  EnterHallOfFame(2);
  ASSERT_TRUE(BreakSeen);
  EXPECT_EQ(HighScores[2], "bo@6000");
  EXPECT_EQ(HighScores[4], "PLAYER 1@5000");
  EXPECT_EQ(PlayerNames[2], "bo");
  const std::string table = ReadFileText("BRAMBO.HI");
  // The file at the break equals the file at the end, so it was complete by then and was not
  // changed later.
  EXPECT_EQ(TableAtBreak, table);
  ReadHighScores();
  EXPECT_EQ(HighScores[2], "bo@6000");
  EXPECT_EQ(HighScores[4], "PLAYER 1@5000");
}

TEST_F(HallOfFameTest, ShowsTheTableWithMarkersBesideNewEntries) {
  PlayerNames[1] = "ANN";
  // 4500 lies between dax@5000 and moxel@4000, which makes it third. Rows are 12 pixels apart, so
  // its text stands at 52 + 36 = 88 and its berries two pixels higher.
  PlayerScore[1] = 4500;
  bool looked = false;
  HeadlessAt(HeadlessRetraces() + 100, [&] {
    looked = true;
    EXPECT_TRUE(ShowsBigText(65, 0, "HALL OF", 68));
    EXPECT_TRUE(ShowsSmallText(93, 52 + 12 * 3, "ANN"));
    EXPECT_TRUE(ShowsSmallText(SmallTextRightX(236, "4500"), 52 + 12 * 3, "4500"));
    EXPECT_TRUE(ScreenShowsImage(70, 50 + 12 * 3, BerryPicture(1, 3)));
    EXPECT_TRUE(ScreenShowsImage(250, 50 + 12 * 3, BerryPicture(1, 3)));
    // The entry below is an old one and has no berry beside it.
    EXPECT_FALSE(ScreenShowsImage(70, 50 + 12 * 4, BerryPicture(1, 4)));
  });
  EnterHallOfFame(1);
  // Without this the test would pass even if the callback, and the checks inside it, never ran.
  EXPECT_TRUE(looked);
  EXPECT_EQ(HighScores[3], "ANN@4500");
}

TEST_F(HallOfFameTest, PressAnyKeyWaitSwallowsTheKey) {
  HighScores[2] = "@5000";
  TypeLater("Q", 20);
  ShowHallOfFame(true);
  EXPECT_FALSE(BiosKeyWaiting());
  HighScores[2] = "@5000";
  // No key is queued for this call, so it has to return without waiting, leaving the table on the
  // screen for the checks below.
  ShowHallOfFame(false);
  EXPECT_TRUE(ShowsSmallText(93, 64, "pib"));
  // An entry without a name is drawn as a row of dots, with its score still at the right.
  EXPECT_TRUE(ShowsSmallText(93, 76, ". . . . . . . . . . . . . "));
  EXPECT_TRUE(ShowsSmallText(SmallTextRightX(236, "5000"), 76, "5000"));
}

struct EnterTextCase {
  const char* Name;
  // Has to end in "\r": EnterText returns on Enter and would otherwise go on waiting.
  const char* Keys;
  const char* Result;
};

// Backspace on an empty field does nothing, and a space is taken where digits and Escape are not.
// The "A1\x1b" literal is split from "2 B" because a hex escape runs on through every hex digit,
// and the 2 would become part of it.
static const EnterTextCase EnterTextCases[] = {
    {"LettersUpperCased", "bob\r", "BOB"},
    {"TwelveCharacterCap", "ABCDEFGHIJKLMNOP\r", "ABCDEFGHIJKL"},
    {"Backspace", "ABC\b\bX\r", "AX"},
    {"BackspaceOnEmptyField", "\b\bA\r", "A"},
    {"DigitsAndEscapeIgnored",
     "A1\x1b"
     "2 B\r",
     "A B"},
    {"EmptyEnter", "\r", ""},
};

class EnterTextTest : public FrontTest, public ::testing::WithParamInterface<EnterTextCase> {};

TEST_P(EnterTextTest, Types) {
  TypeLater(GetParam().Keys);
  EXPECT_EQ(EnterText(130, 180), GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnterTextTest, ::testing::ValuesIn(EnterTextCases),
                         [](const ::testing::TestParamInfo<EnterTextCase>& info) {
                           // GoogleTest builds the test's name from this, so each Name must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(info.param.Name);
                         });

TEST_F(HallOfFameTest, EnterTextDropsArrowKeysWhole) {
  const uint64_t now = HeadlessRetraces();
  // An arrow key arrives as a zero followed by its scan code, and 48h is also the letter H.
  // Dropping only the zero would leave "HA" in the field.
  HeadlessAt(now + 10, [] {
    HeadlessKeyDown(0x48);
    HeadlessKeyUp(0x48);
  });  // Up: 0, 48h ("H")
  TypeLater("A\r", 20);
  EXPECT_EQ(EnterText(130, 180), "A");
  // The field is still on the screen after the return, with the "-" cursor behind the text.
  EXPECT_TRUE(ShowsSmallText(130, 180, "A-"));
}

// Another game in the same folder saved its entry after this one read the
// table: both entries stay, each at its place, and this game's berries
// mark its own entry where it went.
TEST_F(HallOfFameTest, AnotherGamesEntrySavedMeanwhileIsKept) {
  // The table as this game read it. Index 0 is a filler so that the indexes match those of
  // HighScores.
  const std::string start[11] = {"",
                                 HighScores[1],
                                 HighScores[2],
                                 HighScores[3],
                                 HighScores[4],
                                 HighScores[5],
                                 HighScores[6],
                                 HighScores[7],
                                 HighScores[8],
                                 HighScores[9],
                                 HighScores[10]};
  // Moves entries 2 to 9 down by one, from the bottom up so that none is overwritten before it is
  // copied.
  for (int j = 10; j > 2; --j) HighScores[j] = HighScores[j - 1];
  HighScores[2] = "zed@7000";
  WriteHighScores();
  // Puts the old table back in memory, so only the file knows of zed@7000.
  std::copy(start, start + 11, HighScores);
  PlayerNames[1] = "ANN";
  PlayerScore[1] = 6000;
  bool marked = false;
  // By the table in memory 6000 would be second; with zed@7000 in the file it is third, and that
  // is the row where the berry must be.
  HeadlessAt(HeadlessRetraces() + 60, [&] { marked = ScreenShowsImage(70, 50 + 12 * 3, BerryPicture(1, 3)); });
  EnterHallOfFame(1);
  const std::string expected[11] = {"",         "pib@10000", "zed@7000",    "ANN@6000", "dax@5000", "moxel@4000",
                                    "jub@3000", "tolk@2000", "grimbo@1000", "vep@800",  "kiz@600"};
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(HighScores[j], expected[j]) << j;
  EXPECT_TRUE(marked);
  ReadHighScores();
  for (int j = 1; j <= 10; ++j) EXPECT_EQ(HighScores[j], expected[j]) << j;
}
