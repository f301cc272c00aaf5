// A program killed at any moment while it writes one of its files: the
// file is always either the old one or the new one, whole.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "game/data/highscores.h"
#include "game/data/settings.h"
#include "leveledit/editor.h"
#include "tests/faults/program_run.h"

using KilledWriteTest = GameFilesTest;

// The editor saves the new level and the old one by turns.
TEST_F(KilledWriteTest, LevelFileIsAlwaysTheOldOrTheNewOne) {
  constexpr uint8_t Level = 30;
  const std::vector<uint8_t> oldFile = ReadFileBytes(LevelFileName);
  ASSERT_EQ(oldFile.size(), size_t(LevelCount) * LevelRecordSize);
  Grid oldGrid, newGrid;
  ReadLevel(Level, oldGrid);
  for (auto& column : newGrid)
    for (BerryCell& cell : column) cell = BerryCell{5, 0, StatusIncExp, 7};
  std::vector<uint8_t> newFile = oldFile;
  EncodeLevelCells(newGrid, &newFile[size_t(Level - 1) * LevelRecordSize + 1]);

  int oldSeen = 0, newSeen = 0;
  KillAtRandomMoments(
      100,
      [&](int i) {
        std::memcpy(EditGrid, i % 2 ? oldGrid : newGrid, sizeof(Grid));
        EditorSaveLevel(Level);
      },
      [&](int kill) {
        const std::vector<uint8_t> file = ReadFileBytes(LevelFileName);
        oldSeen += file == oldFile;
        newSeen += file == newFile;
        ASSERT_TRUE(file == oldFile || file == newFile) << "after kill " << kill << ": " << file.size() << " bytes";
      });
  // The kills fell on both halves of the work.
  EXPECT_GT(oldSeen, 0);
  EXPECT_GT(newSeen, 0);
}

// The game writes the hall of fame after every game and the settings at
// every quit and on leaving the options screen; a kill (or a power cut)
// in the middle must not lose the old ones.
TEST_F(KilledWriteTest, HallOfFameIsAlwaysTheOldOrTheNewTable) {
  ReadHighScores();
  const std::string oldFirst = HighScores[1], newFirst = "new@99999";
  KillAtRandomMoments(
      100,
      [&](int i) {
        HighScores[1] = i % 2 ? oldFirst : newFirst;
        WriteHighScores();
      },
      [&](int kill) {
        HighScores[1].clear();
        HighScores[10].clear();
        ReadHighScores();
        EXPECT_TRUE(HighScores[1] == oldFirst || HighScores[1] == newFirst) << "after kill " << kill;
        ASSERT_EQ(HighScores[10], "frum@200") << "after kill " << kill;
      });
}

// Also through a link: the file it names is replaced in its own folder.
TEST_F(KilledWriteTest, SettingsAreAlwaysTheOldOrTheNewOnes) {
  std::filesystem::create_directory("elsewhere");
  std::filesystem::copy_file("BRAMBO.INI", "elsewhere/brambo.ini");
  for (const bool linked : {false, true}) {
    if (linked) {
      std::filesystem::remove("BRAMBO.INI");
      std::filesystem::create_symlink("elsewhere/brambo.ini", "BRAMBO.INI");
    }
    ReadSettings();
    KillAtRandomMoments(
        100,
        [&](int i) {
          PlayerCount = i % 2 ? 1 : 2;
          WriteSettings();
        },
        [&](int kill) {
          PlayerNames[8].clear();
          ReadSettings();
          ASSERT_EQ(PlayerNames[8], "PLAYER 8") << "after kill " << kill << (linked ? " through the link" : "");
        });
    EXPECT_EQ(std::filesystem::is_symlink("BRAMBO.INI"), linked);
  }
}

// In a folder that may not be written no file can be made to replace the
// settings, and writing them in place could be cut short half way, new
// lines before the old file's rest: they are not written at all, and a kill
// at any moment leaves the old file whole.
TEST_F(KilledWriteTest, SettingsInAFolderThatCannotBeWrittenStayWhole) {
  std::string old = ReadFileText("BRAMBO.INI");
  for (int i = 0; i < 60; ++i) old += "NAME9=a line of padding that no reader uses\r\n";
  WriteFileText("BRAMBO.INI", old);
  chmod("BRAMBO.INI", 0666);
  chmod(WorkDir.c_str(), 0555);
  const bool binds = UnprivilegedCreateRefused();
  if (!binds) chmod(WorkDir.c_str(), 0700);
  if (!binds) GTEST_SKIP() << "root cannot give up its rights";
  KillAtRandomMoments(
      60,
      [&](int i) {
        PlayerCount = i % 2 ? 1 : 2;
        WriteSettings();
      },
      [&](int kill) { ASSERT_EQ(ReadFileText("BRAMBO.INI"), old) << "after kill " << kill; }, true);
  chmod(WorkDir.c_str(), 0700);
}
