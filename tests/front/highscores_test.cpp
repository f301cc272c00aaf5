/*
 * Checks the scrambled records of the hall of fame file and how the score is read out of an entry.
 * Record builds a record independently of the game's code and serves as input for the reader,
 * while WriteOneRecord and ReadOneRecord pass a single entry through the game's own functions by
 * way of a small file. A record stores no length: only its "!" ends it, which is why a stray "!"
 * or a cut file matters.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "game/data/highscores.h"
#include "game/front/front.h"
#include "levels/random.h"
#include "tests/front/front_fixture.h"

using HighScoreFileTest = FrontTest;

// A record as the file holds it: key byte, then entry and "!" XORed with
// the running key.
static std::vector<uint8_t> Record(const std::string& entry, uint8_t key) {
  std::vector<uint8_t> bytes{key};
  for (char c : entry + "!") {
    bytes.push_back(uint8_t(c) ^ key);
    // The running key goes from 254 to 0 and so skips 255.
    key = key == 254 ? 0 : uint8_t(key + 1);
  }
  return bytes;
}

static std::string ReadOneRecord(const std::vector<uint8_t>& bytes) {
  WriteFileBytes("one.rec", bytes);
  std::FILE* file = std::fopen("one.rec", "rb");
  std::string out;
  ReadScrambledString(file, out);
  std::fclose(file);
  return out;
}

// Writes one record with the random generator set up to draw 'key' first.
static std::vector<uint8_t> WriteOneRecord(const std::string& entry, uint8_t key) {
  // Tries seeds until the first draw gives the wanted key, so key must be a value that Random(255)
  // can return, or the loop never ends.
  for (uint32_t seed = 0;; ++seed) {
    SetRandomSeed(seed);
    if (Random(255) == key) {
      // The trial draw used up the number; seeding again makes the writer draw it.
      SetRandomSeed(seed);
      break;
    }
  }
  std::FILE* file = std::fopen("one.rec", "wb");
  WriteScrambledString(file, entry);
  std::fclose(file);
  return ReadFileBytes("one.rec");
}

TEST_F(HighScoreFileTest, RecordsMatchTheWorkedExamples) {
  // Traced: 61h ^ 05h, 62h ^ 06h and 63h ^ 07h all give 64h, and "!" is 21h ^ 08h = 29h.
  EXPECT_EQ(WriteOneRecord("abc", 0x05), (std::vector<uint8_t>{0x05, 0x64, 0x64, 0x64, 0x29}));
  // Here the key runs FDh, FEh, 0, 1, so "c" is stored unchanged as 63h and "!" becomes 20h.
  EXPECT_EQ(WriteOneRecord("abc", 0xFD), (std::vector<uint8_t>{0xFD, 0x9C, 0x9C, 0x63, 0x20}));
  EXPECT_EQ(ReadOneRecord({0x05, 0x64, 0x64, 0x64, 0x29}), "abc");
  EXPECT_EQ(ReadOneRecord({0xFD, 0x9C, 0x9C, 0x63, 0x20}), "abc");
}

TEST_F(HighScoreFileTest, KeyAfter254IsZero) {
  const std::vector<uint8_t> bytes = WriteOneRecord("ab", 254);
  ASSERT_EQ(bytes.size(), 4u);
  EXPECT_EQ(bytes[1], 'a' ^ 254);
  EXPECT_EQ(bytes[2], 'b' ^ 0);
  EXPECT_EQ(bytes[3], '!' ^ 1);
  EXPECT_EQ(ReadOneRecord(bytes), "ab");
}

TEST_F(HighScoreFileTest, TwoWritesDifferAndReadBackTheSame) {
  HighScores[4] = "@3000";  // an empty name
  WriteHighScores();
  const std::vector<uint8_t> first = ReadFileBytes("BRAMBO.HI");
  WriteHighScores();
  const std::vector<uint8_t> second = ReadFileBytes("BRAMBO.HI");
  // Each write draws new keys, so the same table gives different bytes.
  EXPECT_NE(first, second);
  size_t characters = 0;
  std::string before[11];
  for (int i = 1; i <= 10; ++i) {
    before[i] = HighScores[i];
    characters += HighScores[i].size();
    // Emptied so that the comparison after reading can succeed only with text from the file.
    HighScores[i].clear();
  }
  // Each of the ten records adds a key byte and a "!" to its text, hence 20.
  EXPECT_EQ(second.size(), characters + 20);
  ReadHighScores();
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(HighScores[i], before[i]);
  EXPECT_EQ(ScoreOf(HighScores[4]), 3000);
}

TEST_F(HighScoreFileTest, ExclamationMarkInANameIsLeftOut) {
  HighScores[1] = "ha!ha@10000";
  WriteHighScores();
  ReadHighScores();
  // Stored, the "!" would end the record after "ha", and the rest would be read as the next
  // record; the second entry shows that the records still line up.
  EXPECT_EQ(HighScores[1], "haha@10000");
  EXPECT_EQ(HighScores[2], "dax@5000");
}

// Damaged files: nothing is read past the end or past 25 characters; what
// cannot be read becomes an entry of score 0.
TEST_F(HighScoreFileTest, DamagedFilesReadSafely) {
  std::vector<uint8_t> bytes = Record("pib@10000", 7);
  const std::vector<uint8_t> cut = Record("dax@5000", 9);
  // Cuts off the "!" and the last "0". The partial "dax@500" is not kept: the entry becomes "@0",
  // like those missing altogether.
  bytes.insert(bytes.end(), cut.begin(), cut.end() - 2);  // no terminator, file ends
  WriteFileBytes("BRAMBO.HI", bytes);
  ReadHighScores();
  EXPECT_EQ(HighScores[1], "pib@10000");
  for (int i = 2; i <= 10; ++i) EXPECT_EQ(HighScores[i], "@0") << i;

  EXPECT_EQ(ReadOneRecord(Record(std::string(40, 'x'), 3)), std::string(25, 'x'));
  EXPECT_EQ(ReadOneRecord({}), "@0");
  EXPECT_EQ(ReadOneRecord({42}), "@0");

  WriteFileBytes("BRAMBO.HI", {});
  ReadHighScores();
  EXPECT_EQ(HighScores[1], "@0");
}

TEST(ScoreOf, ReadsTheTextAfterTheFirstAt) {
  EXPECT_EQ(ScoreOf("pib@10000"), 10000);
  EXPECT_EQ(ScoreOf("@200"), 200);
  EXPECT_EQ(ScoreOf("a@  42"), 42);
  // Spaces before the number are skipped, but anything after it, or a number too large for 32
  // bits, makes the score 0. Without an "@" the whole text is the number.
  EXPECT_EQ(ScoreOf("a@4x"), 0);
  EXPECT_EQ(ScoreOf("a@"), 0);
  EXPECT_EQ(ScoreOf("a@b@5"), 0);
  EXPECT_EQ(ScoreOf("77"), 77);
  EXPECT_EQ(ScoreOf("a@99999999999"), 0);
}
