// A working directory that cannot be written, as on a read-only disk: the
// game can neither create its files nor rewrite them, and runs and quits
// as ever, saying once for each file that it is not saved.
#include <sys/stat.h>

#include <filesystem>

#include "tests/faults/program_run.h"

namespace fs = std::filesystem;

class UnwritableDirectoryTest : public GameFilesTest {
 protected:
  // Everything read-only. The game runs without root, so that this holds
  // for it; false when it would not.
  bool MakeReadOnly() {
    for (const auto& entry : fs::directory_iterator(WorkDir)) chmod(entry.path().c_str(), 0444);
    chmod(WorkDir.c_str(), 0555);
    return UnprivilegedCreateRefused();
  }
  void TearDown() override {
    chmod(WorkDir.c_str(), 0700);
    GameFilesTest::TearDown();
  }
};

const char* const StaysWritable =
    "the working directory stays writable: running as root without the right to become another user";

const std::string SettingsNotSaved = "Cannot write BRAMBO.INI: the settings are not saved.";

TEST_F(UnwritableDirectoryTest, MissingSettingsAndHallOfFameCannotBeCreated) {
  fs::remove("BRAMBO.INI");
  fs::remove("BRAMBO.HI");
  if (!MakeReadOnly()) GTEST_SKIP() << StaysWritable;
  const ProgramRun run = RunWholeGame({"HO", false, true});
  ASSERT_TRUE(run.ExitedWith0()) << run.Describe();
  EXPECT_TRUE(run.EndsWithExitText()) << run.Describe();
  EXPECT_EQ(run.Messages(),
            (std::vector<std::string>{SettingsNotSaved, "Cannot write BRAMBO.HI: the hall of fame is not saved."}))
      << run.Describe();
  EXPECT_GT(run.PlayFrames, 50) << run.Describe();
  EXPECT_FALSE(fs::exists("BRAMBO.INI"));
  EXPECT_FALSE(fs::exists("BRAMBO.HI"));
}

TEST_F(UnwritableDirectoryTest, SettingsCannotBeRewrittenAtTheQuit) {
  WriteFileText("BRAMBO.INI", "LEVEL=7\r\nPLAYERS=1\r\n");
  if (!MakeReadOnly()) GTEST_SKIP() << StaysWritable;
  const ProgramRun run = RunWholeGame({"HO", false, true});
  ASSERT_TRUE(run.ExitedWith0()) << run.Describe();
  EXPECT_TRUE(run.EndsWithExitText()) << run.Describe();
  EXPECT_EQ(run.Messages(), std::vector<std::string>{SettingsNotSaved}) << run.Describe();
  EXPECT_GT(run.PlayFrames, 50) << run.Describe();
  EXPECT_EQ(ReadFileText("BRAMBO.INI"), "LEVEL=7\r\nPLAYERS=1\r\n");
}
