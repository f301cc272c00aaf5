/*
 * Checks which directory is chosen for the game's data and what entering it does. The fixture
 * builds a small shipped directory inside the test's work directory, and the tests hand its path
 * to EnterDataDir together with the directory to play in. A successful call changes the process's
 * current directory, so relative names before it mean the work directory and afterwards the one
 * entered. The later checks rely on that when they count files, read through to the shipped data
 * or look for what a failed call left behind.
 */
#include "shell/datadir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "levels/levelfile.h"
#include "pc/dos.h"
#include "tests/support/test_support.h"

namespace {

// Every test runs with its own HOME and XDG_DATA_HOME, put back afterwards.
class DataDirTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      // An unset variable is kept as nullopt, apart from one set to an empty string, because
      // TearDown has to unset the first and set the second. The text is copied into a string since
      // a later setenv may invalidate the pointer getenv returned.
      const char* value = std::getenv(name);
      Saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::filesystem::create_directory("shared");
    // Absolute, because the tests go on using it after EnterDataDir has changed the current
    // directory.
    Shared = WorkDir + "/shared";
    WriteFileText("shared/BRAMBO.DAT", "shipped levels");
    WriteFileText("shared/boing.wav", "shipped boing");
    WriteFileText("shared/SOUND.CFG", "shipped card");
  }
  void TearDown() override {
    DosAppendDirectory("");
    for (const auto& [name, value] : Saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    HeadlessTest::TearDown();
  }
  std::string Shared;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

// Returns at most 63 bytes of the file DosOpenRead finds. A file that cannot be opened gives
// "(none)", so it is told apart from an empty one, which gives "".
std::string ReadThrough(const char* name) {
  std::FILE* file = DosOpenRead(name);
  if (file == nullptr) return "(none)";
  char buffer[64] = {};
  const size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  return std::string(buffer, got);
}

TEST_F(DataDirTest, TheDirectoryMeant) {
  struct Case {
    const char* requested;
    const char* xdg;  // nullptr: unset
    const char* home;
    bool levelsHere;
    std::string expected;
  };
  const Case cases[] = {
      {"", nullptr, "/h", false, "/h/.local/share/bramboberry"},
      {"", "", "/h", false, "/h/.local/share/bramboberry"},
      {"", "relative/data", "/h", false, "/h/.local/share/bramboberry"},  // invalid, ignored
      {"", "/x/data", "/h", false, "/x/data/bramboberry"},
      {"", "/x/data", "/h", true, "."},         // a play directory
      {"mine", "/x/data", "/h", true, "mine"},  // asked for, whatever is here
  };
  // Both variables and the level file are set up anew for each row, so no row depends on the one
  // before. Removing a brambo.dat that is not there merely fails, and the result is ignored.
  for (const Case& c : cases) {
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home, 1);
    if (c.levelsHere)
      WriteFileText("brambo.dat", "levels");
    else
      std::remove("brambo.dat");
    EXPECT_EQ(ChooseDataDir(c.requested, LevelFileName), c.expected)
        << "requested '" << c.requested << "', XDG_DATA_HOME " << (c.xdg ? c.xdg : "unset") << ", levels here "
        << c.levelsHere;
  }
}

TEST_F(DataDirTest, FirstStartMakesTheDirectoryAndCopiesTheLevels) {
  const std::string dir = WorkDir + "/home/.local/share/bramboberry";
  std::string error;
  ASSERT_TRUE(EnterDataDir(dir, Shared, LevelFileName, error)) << error;
  EXPECT_EQ(std::filesystem::current_path(), dir);
  struct stat info;
  ASSERT_EQ(stat(dir.c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions: the owner alone may
  // enter the new directory.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(ReadFileText("BRAMBO.DAT"), "shipped levels");
  // Counts from the first entry to the end iterator. The one entry is BRAMBO.DAT, so boing.wav and
  // SOUND.CFG were not copied either, and the reads below must reach the shipped directory to find
  // the sound.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
      << "a temporary file was left behind";

  // What the player lacks is read from the shipped data, names matched
  // without regard to case; what they have, and every write, stays here.
  WriteFileText("sound.cfg", "own card");
  EXPECT_EQ(ReadThrough("BOING.WAV"), "shipped boing");
  EXPECT_EQ(ReadThrough("SOUND.CFG"), "own card");
  EXPECT_EQ(ReadThrough("BRAMBO.INI"), "(none)");
  ASSERT_TRUE(DosWriteFile("BRAMBO.HI", "BRM2.HI", [](std::FILE*) { return true; }));
  EXPECT_TRUE(std::filesystem::exists(dir + "/BRAMBO.HI"));
  EXPECT_FALSE(DosFileExists("boing.wav"));  // the level file test and friends see this directory only
  EXPECT_FALSE(std::filesystem::exists(Shared + "/BRAMBO.HI"));
}

TEST_F(DataDirTest, ThePlayersFilesAreNeverReplaced) {
  std::filesystem::create_directory("player");
  // The lower case name matters: it must count as the level file the player already has. If
  // BRAMBO.DAT were copied in beside it, the count below would be 2 on a case-sensitive file
  // system.
  WriteFileText("player/brambo.dat", "own levels");
  std::string error;
  ASSERT_TRUE(EnterDataDir(WorkDir + "/player", Shared, LevelFileName, error)) << error;
  EXPECT_EQ(ReadFileText("brambo.dat"), "own levels");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

// The shipped level sets come along into levels/, a set the player has
// (edited, perhaps) stays as it is.
TEST_F(DataDirTest, ShippedLevelSetsAreCopiedWhenMissing) {
  std::filesystem::create_directories("shared/levels");
  WriteFileText("shared/levels/ENCORE.DAT", "shipped set");
  WriteFileText("shared/levels/OTHER.DAT", "another shipped set");
  std::filesystem::create_directories("player/levels");
  WriteFileText("player/levels/OTHER.DAT", "own edit");
  std::string error;
  ASSERT_TRUE(EnterDataDir(WorkDir + "/player", Shared, LevelFileName, error)) << error;
  EXPECT_EQ(ReadFileText("levels/ENCORE.DAT"), "shipped set");
  EXPECT_EQ(ReadFileText("levels/OTHER.DAT"), "own edit");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("levels"), std::filesystem::directory_iterator()), 2)
      << "a temporary file was left behind";
}

// Each kind of failure must return false, leave the current directory alone and put something
// useful into error. The first path is a plain file, the second lies below one, and the third is
// empty.
TEST_F(DataDirTest, FailuresAreSaid) {
  std::string error;
  WriteFileText("afile", "x");
  EXPECT_FALSE(EnterDataDir(WorkDir + "/afile", Shared, LevelFileName, error));
  EXPECT_NE(error.find("afile"), std::string::npos) << error;
  EXPECT_FALSE(EnterDataDir(WorkDir + "/afile/below", Shared, LevelFileName, error));
  EXPECT_FALSE(EnterDataDir("", Shared, LevelFileName, error));
  EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
  EXPECT_EQ(std::filesystem::current_path(), WorkDir);

  // A loop of links, and a copy that fills the disk, in their own words.
  std::filesystem::create_symlink("loop", "loop");
  EXPECT_FALSE(EnterDataDir(WorkDir + "/loop", Shared, LevelFileName, error));
  EXPECT_NE(error.find("Too many levels of symbolic links"), std::string::npos) << error;
  {
    // Lives for this block alone, so that the object is gone before the directory is entered
    // successfully further down.
    const DiskFull full(4);
    EXPECT_FALSE(EnterDataDir(WorkDir + "/filled", Shared, LevelFileName, error));
  }
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_EQ(std::filesystem::current_path(), WorkDir);
  // A copy cut short must not be left under the level file's name, where the next start would take
  // it for the player's own and not replace it.
  EXPECT_FALSE(std::filesystem::exists("filled/BRAMBO.DAT"));

  // Without shipped levels the directory is still entered: the programs
  // then report the missing level file in their own words.
  std::filesystem::create_directory("bare");
  ASSERT_TRUE(EnterDataDir(WorkDir + "/empty", WorkDir + "/bare", LevelFileName, error)) << error;
  EXPECT_FALSE(DosFileExists("BRAMBO.DAT"));
}

}  // namespace
