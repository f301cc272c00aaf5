// The editor killed at any moment of a save: BRAMBO.DAT is always either
// the old file or the new one, whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "leveledit/editor.h"
#include "tests/faults/program_run.h"

using KilledSaveTest = GameFilesTest;

TEST_F(KilledSaveTest, LevelFileIsAlwaysTheOldOrTheNewOne) {
  constexpr uint8_t Level = 30;
  const std::vector<uint8_t> oldFile = ReadFileBytes(LevelFileName);
  ASSERT_EQ(oldFile.size(), size_t(LevelCount) * LevelRecordSize);
  Grid oldGrid, newGrid;
  ReadLevel(Level, oldGrid);
  for (auto& column : newGrid)
    for (BerryCell& cell : column) cell = BerryCell{5, 0, StatusIncExp, 7};
  std::vector<uint8_t> newFile = oldFile;
  EncodeLevelCells(newGrid, &newFile[size_t(Level - 1) * LevelRecordSize + 1]);

  // How long one save takes here, so that the kills fall across whole saves.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) {
    std::memcpy(EditGrid, i % 2 ? oldGrid : newGrid, sizeof(Grid));
    EditorSaveLevel(Level);
  }
  const auto save = (std::chrono::steady_clock::now() - start) / 10;
  ASSERT_EQ(ReadFileBytes(LevelFileName), oldFile);

  // The editor saves the new level and the old one by turns until it is
  // killed, after anything from no time to a few saves.
  std::mt19937 random(4711);
  int oldSeen = 0, newSeen = 0;
  for (int kill = 0; kill < 100; ++kill) {
    std::fflush(nullptr);
    const pid_t editor = fork();
    if (editor == 0) {
      for (int i = 0;; ++i) {
        std::memcpy(EditGrid, i % 2 ? oldGrid : newGrid, sizeof(Grid));
        EditorSaveLevel(Level);
      }
    }
    std::this_thread::sleep_for(save * (random() % 4000) / 1000);
    ::kill(editor, SIGKILL);
    int status = 0;
    waitpid(editor, &status, 0);
    const std::vector<uint8_t> file = ReadFileBytes(LevelFileName);
    oldSeen += file == oldFile;
    newSeen += file == newFile;
    ASSERT_TRUE(file == oldFile || file == newFile) << "after kill " << kill << ": " << file.size() << " bytes";
  }
  // The kills fell on both halves of the work.
  EXPECT_GT(oldSeen, 0);
  EXPECT_GT(newSeen, 0);
}
