#include "platform/dos.h"

#include "platform/headless.h"
#include "tests/support/test_support.h"

using DosTest = HeadlessTest;

TEST_F(DosTest, NamesMatchWithoutRegardToCase) {
  WriteFileText("brambo.ini", "x");
  EXPECT_TRUE(DosFileExists("BRAMBO.INI"));
  EXPECT_EQ(DosResolveName("Brambo.Ini"), "brambo.ini");
  EXPECT_EQ(DosResolveName("NEW.TXT"), "NEW.TXT");
  EXPECT_FALSE(DosFileExists("NEW.TXT"));
}

TEST_F(DosTest, ReplaceFileTakesTheNewContents) {
  WriteFileText("brambo.dat", "old");
  WriteFileText("BRM2.DAT", "new");
  ASSERT_TRUE(DosReplaceFile("BRM2.DAT", "BRAMBO.DAT"));
  EXPECT_EQ(ReadFileText("brambo.dat"), "new");
  EXPECT_FALSE(DosFileExists("BRM2.DAT"));
}

TEST_F(DosTest, TextIsCaptured) {
  DosWriteLine("hello");
  ASSERT_EQ(HeadlessTextOutput().size(), 1u);
  EXPECT_EQ(HeadlessTextOutput()[0], "hello");
}
