#include "pc/dos.h"

#include <filesystem>

#include "host/headless/headless.h"
#include "tests/support/test_support.h"

using DosTest = HeadlessTest;

TEST_F(DosTest, NamesMatchWithoutRegardToCase) {
  WriteFileText("brambo.ini", "x");
  EXPECT_TRUE(DosFileExists("BRAMBO.INI"));
  EXPECT_EQ(DosResolveName("Brambo.Ini"), "brambo.ini");
  EXPECT_EQ(DosResolveName("NEW.TXT"), "NEW.TXT");
  EXPECT_FALSE(DosFileExists("NEW.TXT"));
}

// The file meant is the one found whatever its case; the new contents take
// its place under its own name, and no temporary file is left.
TEST_F(DosTest, WriteFileReplacesTheFileFoundWhateverItsCase) {
  WriteFileText("brambo.dat", "old");
  ASSERT_TRUE(DosWriteFile("BRAMBO.DAT", "BRM2.DAT", [](std::FILE* file) { return std::fputs("new", file) >= 0; }));
  EXPECT_EQ(ReadFileText("brambo.dat"), "new");
  EXPECT_FALSE(std::filesystem::exists("BRAMBO.DAT"));
  EXPECT_FALSE(DosFileExists("BRM2.DAT"));
}

// Incomplete contents never take the place of the file.
TEST_F(DosTest, WriteFileThatFailsLeavesTheOldFile) {
  WriteFileText("BRAMBO.DAT", "old");
  EXPECT_FALSE(DosWriteFile("BRAMBO.DAT", "BRM2.DAT", [](std::FILE* file) {
    std::fputs("half", file);
    return false;
  }));
  EXPECT_EQ(ReadFileText("BRAMBO.DAT"), "old");
  EXPECT_FALSE(DosFileExists("BRM2.DAT"));
}

TEST_F(DosTest, TextIsCaptured) {
  DosWriteLine("hello");
  ASSERT_EQ(HeadlessTextOutput().size(), 1u);
  EXPECT_EQ(HeadlessTextOutput()[0], "hello");
}

// The exit functions run last added first, each once, and hand the exit
// code on; one added again moves to the end.
int ExitFirstAdded(int code) {
  DosWriteLine("first");
  return code + 1;
}
int ExitSecondAdded(int code) {
  DosWriteLine("second");
  return code * 10;
}

TEST_F(DosTest, ExitFunctionsRunLastAddedFirstAndPassTheCodeOn) {
  EXPECT_EXIT(
      {
        DosAtExit(ExitFirstAdded);
        DosAtExit(ExitSecondAdded);
        DosExit(2);
      },
      ::testing::ExitedWithCode(21), "");
  EXPECT_EXIT(
      {
        DosAtExit(ExitFirstAdded);
        DosAtExit(ExitSecondAdded);
        DosAtExit(ExitFirstAdded);
        DosExit(2);
      },
      ::testing::ExitedWithCode(30), "");
}
