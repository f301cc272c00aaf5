/*
 * Checks how level sets are named, found, made, listed and refused, on real files in the test's
 * work directory. The shipped set is BRAMBO.DAT in that directory, and the others are files in
 * levels/. The calls that select a set, by name, by digest or by path, report through
 * CurrentLevelSet, which all the tests read. A refused call must leave it at the shipped set and
 * must not create or replace files. Since a set is judged by its size alone here, files filled
 * with one repeated byte serve as levels.
 */
#include "pc/level_set.h"

#include <sys/stat.h>

#include <filesystem>
#include <tuple>

#include "shell/levelsets.h"
#include "tests/support/test_support.h"

namespace {

// Starts each test with a full shipped set of 80 records, 43,280 bytes of value 1, and an empty
// levels/ folder. Tests use other fill values where a file must differ from the shipped one in its
// bytes and its digest.
class LevelSetTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WriteFileBytes("BRAMBO.DAT", Records(80, 1));
    std::filesystem::create_directory("levels");
  }
  // 'count' records of 541 bytes, each byte 'fill'.
  static std::vector<uint8_t> Records(int count, uint8_t fill) {
    return std::vector<uint8_t>(size_t(541 * count), fill);
  }
};

TEST_F(LevelSetTest, ANameIsAFileNameInLevelsNeverAPath) {
  // The last name is exactly 32 characters long, 26 letters and 6 digits, and still valid. The
  // list of bad names ends with the same one made a digit longer.
  for (const char* good : {"EASY", "easy-2_b", "X", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"})
    EXPECT_TRUE(LevelSetNameValid(good)) << good;
  for (const char* bad :
       {"", "..", ".", "../BRAMBO", "a/b", "/etc/passwd", "A.B", "a b", "~x", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"}) {
    std::string error;
    EXPECT_FALSE(LevelSetNameValid(bad)) << bad;
    // Passing true asks for a missing set to be made, so a name that slipped through would leave a
    // file behind. The check for an empty folder after the loop relies on this.
    EXPECT_FALSE(UseLevelSet(bad, true, error)) << bad;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(CurrentLevelSet.Name, "BRAMBO");
  }
  EXPECT_TRUE(std::filesystem::is_empty("levels")) << "a refused name makes nothing";
}

TEST_F(LevelSetTest, TheShippedSetStaysWhereItIs) {
  std::string error;
  // Asked for in lower case, yet the name and files reported are those of the shipped set outside
  // levels/.
  ASSERT_TRUE(UseLevelSet("brambo", false, error));
  EXPECT_EQ(CurrentLevelSet.LevelFile, "BRAMBO.DAT");
  EXPECT_EQ(CurrentLevelSet.HighScoreFile, "BRAMBO.HI");
  EXPECT_EQ(CurrentLevelSet.Levels, 80);
}

TEST_F(LevelSetTest, AMissingSetIsRefusedOrMadeAsACopyOfTheShippedLevels) {
  std::string error;
  EXPECT_FALSE(UseLevelSet("EASY", false, error));
  EXPECT_EQ(error, "There is no level set levels/EASY.DAT.");
  EXPECT_FALSE(std::filesystem::exists("levels/EASY.DAT"));
  // The same request as above, but with true: now the missing set is made from the shipped levels,
  // byte for byte, and gets a high score file of its own in levels/.
  ASSERT_TRUE(UseLevelSet("EASY", true, error)) << error;
  EXPECT_EQ(ReadFileBytes("levels/EASY.DAT"), ReadFileBytes("BRAMBO.DAT"));
  EXPECT_EQ(CurrentLevelSet.HighScoreFile, "levels/EASY.HI");
  EXPECT_EQ(CurrentLevelSet.Levels, 80);
  // Found again whatever the case it is asked for in.
  ASSERT_TRUE(UseLevelSet("easy", false, error));
  EXPECT_EQ(CurrentLevelSet.LevelFile, "levels/EASY.DAT");
}

TEST_F(LevelSetTest, HostileSetFilesAreRefusedWithOneLineAndLeftAlone) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* problem;  // as the game's list of sets says it
  };
  const char* const notWhole = "NOT 1 TO 80 WHOLE LEVELS";
  // The sizes sit just outside the rule: 540 is one byte short of a record, 541 * 3 + 7 = 1630
  // leaves 7 bytes over, and 81 records are one too many. A FIFO is included because opening one
  // for reading normally blocks until a writer comes, so a careless check would hang here.
  const std::vector<Case> cases = {
      {"empty", [] { WriteFileBytes("levels/BAD.DAT", {}); }, notWhole},
      {"short of one record", [] { WriteFileBytes("levels/BAD.DAT", std::vector<uint8_t>(540, 1)); }, notWhole},
      {"not whole records", [] { WriteFileBytes("levels/BAD.DAT", std::vector<uint8_t>(541 * 3 + 7, 1)); }, notWhole},
      {"81 records", [] { WriteFileBytes("levels/BAD.DAT", Records(81, 1)); }, notWhole},
      {"a folder", [] { std::filesystem::create_directory("levels/BAD.DAT"); }, "CANNOT BE READ"},
      {"a FIFO", [] { mkfifo("levels/BAD.DAT", 0600); }, "CANNOT BE READ"},
  };
  for (const Case& c : cases) {
    std::error_code ignored;
    // BAD.DAT may be a file, a folder or a FIFO from the row before, and remove_all handles each.
    // With the error_code it does not throw, and in the first row there is nothing to remove.
    std::filesystem::remove_all("levels/BAD.DAT", ignored);
    c.make();
    std::string error;
    // True is passed here as well: a damaged file still holds its name, so it must be refused and
    // not replaced by a copy of the shipped levels.
    EXPECT_FALSE(UseLevelSet("BAD", true, error)) << c.what;
    EXPECT_EQ(error, "levels/BAD.DAT is no level set: a set is 1 to 80 levels of 541 bytes.") << c.what;
    EXPECT_EQ(CurrentLevelSet.Name, "BRAMBO") << c.what;
    EXPECT_FALSE(std::filesystem::exists("levels/BAD.HI")) << c.what;
    // The two lists differ on purpose. InstalledLevelSets leaves the bad file out, while
    // LevelSetListing keeps it with 0 levels and a problem text, which also shows that the refusal
    // did not delete it.
    EXPECT_EQ(InstalledLevelSets().size(), 1u) << c.what;
    const std::vector<LevelSetEntry> listing = LevelSetListing();
    ASSERT_EQ(listing.size(), 2u) << c.what;
    EXPECT_EQ(listing[1].Set.Name, "BAD");
    EXPECT_EQ(listing[1].Set.Levels, 0);
    EXPECT_EQ(listing[1].Problem, c.problem) << c.what;
  }
}

TEST_F(LevelSetTest, InstalledSetsAreListedWithTheirLevelCounts) {
  WriteFileBytes("levels/ZETA.DAT", Records(20, 2));
  WriteFileBytes("levels/Alpha.dat", Records(1, 3));
  WriteFileBytes("levels/BROKEN.DAT", std::vector<uint8_t>(100, 0));
  // A whole record in size, so only its extension keeps it out of the list. Alpha.dat shows that
  // the case of the extension does not matter.
  WriteFileBytes("levels/NOTES.TXT", Records(1, 0));
  WriteFileBytes("levels/BRAMBO.DAT", Records(5, 0));  // never a second shipped set
  std::vector<std::pair<std::string, int>> listed;
  for (const LevelSet& set : InstalledLevelSets()) listed.emplace_back(set.Name, set.Levels);
  // The shipped set comes first and the others follow by name. Its count of 80 shows that the
  // entry is the file outside levels/, not the 5-level BRAMBO.DAT inside it.
  EXPECT_EQ(listed, (std::vector<std::pair<std::string, int>>{{"BRAMBO", 80}, {"Alpha", 1}, {"ZETA", 20}}));
  // The game's list of sets shows the damaged one too, with its problem.
  std::vector<std::tuple<std::string, int, std::string>> shown;
  for (const LevelSetEntry& entry : LevelSetListing())
    shown.emplace_back(entry.Set.Name, entry.Set.Levels, entry.Problem);
  EXPECT_EQ(shown,
            (std::vector<std::tuple<std::string, int, std::string>>{
                {"BRAMBO", 80, ""}, {"Alpha", 1, ""}, {"BROKEN", 0, "NOT 1 TO 80 WHOLE LEVELS"}, {"ZETA", 20, ""}}));
  EXPECT_EQ(CurrentLevelSet.Name, "BRAMBO") << "listing uses no set";
  // Without a levels/ folder there is the shipped set alone.
  std::filesystem::remove_all("levels");
  ASSERT_EQ(LevelSetListing().size(), 1u);
  EXPECT_EQ(LevelSetListing()[0].Set.LevelFile, "BRAMBO.DAT");
}

// A fresh copy of the shipped levels has their digest: the recorded name
// decides between them, the digest alone otherwise.
TEST_F(LevelSetTest, ADemosSetIsFoundByItsDigest) {
  WriteFileBytes("levels/ZETA.DAT", Records(20, 2));
  WriteFileBytes("levels/COPY.DAT", ReadFileBytes("BRAMBO.DAT"));
  const uint64_t zeta = LevelFileDigestOf("levels/ZETA.DAT"), shipped = LevelFileDigestOf("BRAMBO.DAT");
  ASSERT_TRUE(UseLevelSetWithDigest(zeta, "OLDNAME"));
  EXPECT_EQ(CurrentLevelSet.LevelFile, "levels/ZETA.DAT");
  EXPECT_EQ(CurrentLevelSet.Name, "OLDNAME") << "played under the name recorded";
  ASSERT_TRUE(UseLevelSetWithDigest(shipped, "COPY"));
  EXPECT_EQ(CurrentLevelSet.LevelFile, "levels/COPY.DAT");
  ASSERT_TRUE(UseLevelSetWithDigest(shipped, "BRAMBO"));
  EXPECT_EQ(CurrentLevelSet.LevelFile, "BRAMBO.DAT");
  // No file here has this digest, and the name of an installed set does not make up for that.
  EXPECT_FALSE(UseLevelSetWithDigest(zeta + 1, "ZETA"));
}

// A retired level file is no set, and found after the sets: it plays under
// the recorded name with that set's hall of fame, which only a set's name
// can give.
TEST_F(LevelSetTest, ARetiredLevelFileIsFoundByDigestAndListedNowhere) {
  std::filesystem::create_directories("levels/retired");
  WriteFileBytes("levels/retired/OLD-1.DAT", Records(20, 3));
  WriteFileBytes("levels/retired/SAME.DAT", ReadFileBytes("BRAMBO.DAT"));
  const uint64_t old = LevelFileDigestOf("levels/retired/OLD-1.DAT");
  ASSERT_EQ(InstalledLevelSets().size(), 1u);
  // There is no levels/ENCORE.DAT. The digest picks the file, and the recorded name alone decides
  // where the scores go.
  ASSERT_TRUE(UseLevelSetWithDigest(old, "ENCORE"));
  EXPECT_EQ(CurrentLevelSet.LevelFile, "levels/retired/OLD-1.DAT");
  EXPECT_EQ(CurrentLevelSet.Name, "ENCORE");
  EXPECT_EQ(CurrentLevelSet.HighScoreFile, "levels/ENCORE.HI");
  EXPECT_EQ(CurrentLevelSet.Levels, 20);
  ASSERT_TRUE(UseLevelSetWithDigest(old, "BRAMBO"));
  EXPECT_EQ(CurrentLevelSet.HighScoreFile, "BRAMBO.HI");
  // The retired SAME.DAT matches in both digest and name, yet the shipped file with the same bytes
  // is taken.
  ASSERT_TRUE(UseLevelSetWithDigest(LevelFileDigestOf("BRAMBO.DAT"), "SAME"));
  EXPECT_EQ(CurrentLevelSet.LevelFile, "BRAMBO.DAT") << "an installed set before a retired file";
  // The digest matches, but the recorded name becomes part of the high score path, so it has to
  // pass as a set name too.
  EXPECT_FALSE(UseLevelSetWithDigest(old, "../ESCAPE"));
}

TEST_F(LevelSetTest, ALevelFileGivenByPathIsInstalledUnderItsName) {
  std::filesystem::create_directory("elsewhere");
  WriteFileBytes("elsewhere/HARD.DAT", Records(20, 4));
  ASSERT_TRUE(EnterLevelSet(WorkDir + "/elsewhere/HARD.DAT", false, "bramboberry"));
  EXPECT_EQ(CurrentLevelSet.LevelFile, "levels/HARD.DAT");
  EXPECT_EQ(ReadFileBytes("levels/HARD.DAT"), Records(20, 4));
  // Accepted because the installed file has the same bytes. The next write changes the source to
  // fill 5, and from then on the name is taken by a different file.
  EXPECT_TRUE(EnterLevelSet(WorkDir + "/elsewhere/HARD.DAT", false, "bramboberry")) << "the same file again";
  // Another file of a taken name, a file of no set name, a hostile file: refused, nothing replaced.
  WriteFileBytes("elsewhere/HARD.DAT", Records(20, 5));
  WriteFileBytes("elsewhere/a.b.DAT", Records(1, 5));
  WriteFileBytes("elsewhere/SHORT.DAT", std::vector<uint8_t>(10, 5));
  for (const char* path :
       {"/elsewhere/HARD.DAT", "/elsewhere/a.b.DAT", "/elsewhere/SHORT.DAT", "/elsewhere/NONE.DAT"}) {
    // The successful calls above left HARD selected. Going back to the default, whose name is
    // BRAMBO, lets the check below show that the refused call selected nothing.
    CurrentLevelSet = LevelSet();
    EXPECT_FALSE(EnterLevelSet(WorkDir + path, false, "bramboberry")) << path;
    EXPECT_EQ(CurrentLevelSet.Name, "BRAMBO") << path;
  }
  EXPECT_EQ(ReadFileBytes("levels/HARD.DAT"), Records(20, 4));
  EXPECT_FALSE(std::filesystem::exists("levels/SHORT.DAT"));
  // The refusal names the file that holds the name, the shipped one's too.
  WriteFileBytes("elsewhere/brambo.DAT", Records(20, 6));
  for (const char* file : {"HARD", "brambo"}) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EnterLevelSet(WorkDir + "/elsewhere/" + file + ".DAT", false, "bramboberry"));
    const std::string said = testing::internal::GetCapturedStderr();
    // Compares only the text before the first semicolon. For brambo the holder of the name is the
    // shipped BRAMBO.DAT, matched in spite of the case and named without levels/.
    EXPECT_EQ(said.substr(0, said.find(';')), std::string("bramboberry: ") +
                                                  (file[0] == 'H' ? "levels/HARD.DAT" : "BRAMBO.DAT") +
                                                  " is another set of that name");
  }
}

}  // namespace
