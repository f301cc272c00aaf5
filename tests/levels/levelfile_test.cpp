#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "gfx/gfx.h"
#include "host/headless/headless.h"
#include "levels/levelfile.h"
#include "pc/dos.h"
#include "pc/vga.h"
#include "tests/levels/levels_fixture.h"
#include "tests/support/test_support.h"

namespace {

using LevelFileTest = HeadlessTest;

bool GridIsEmpty(const Grid& grid) {
  for (const auto& column : grid)
    for (const BerryCell& cell : column)
      if (cell.Kind != 0 || cell.Gadget != 0 || cell.Status != 0 || cell.Hits != 0) return false;
  return true;
}

TEST_F(LevelFileTest, RecordBytesGoToTheirCells) {
  std::vector<uint8_t> file(size_t(LevelCount) * LevelRecordSize, 0);
  const size_t record7 = 6 * LevelRecordSize;
  auto putCell = [&](size_t offset, uint8_t kind, uint8_t status, uint8_t hits) {
    file[record7 + offset] = kind, file[record7 + offset + 1] = status, file[record7 + offset + 2] = hits;
  };
  putCell(1, 5, 1, 0);
  putCell(1 + 3 * 18, 7, 2, 9);
  putCell(538, 11, 3, 19);
  putCell(1 + 3 * (4 * 18 + 6), 200, 9, 255);  // values out of range are kept as they are
  WriteFileBytes(LevelFileName, file);

  Grid grid;
  std::memset(grid, 0xFF, sizeof grid);
  ReadLevel(7, grid);
  EXPECT_EQ(grid[0][0].Kind, 5);
  EXPECT_EQ(grid[0][0].Status, 1);
  EXPECT_EQ(grid[0][1].Kind, 7);
  EXPECT_EQ(grid[0][1].Status, 2);
  EXPECT_EQ(grid[0][1].Hits, 9);
  EXPECT_EQ(grid[17][9].Kind, 11);
  EXPECT_EQ(grid[17][9].Status, 3);
  EXPECT_EQ(grid[17][9].Hits, 19);
  EXPECT_EQ(grid[6][4].Kind, 200);
  EXPECT_EQ(grid[6][4].Status, 9);
  EXPECT_EQ(grid[6][4].Hits, 255);
  for (const auto& column : grid)
    for (const BerryCell& cell : column) EXPECT_EQ(cell.Gadget, 0);
  EXPECT_EQ(CountBerries(grid), 4);  // the out-of-range cell has a kind and a status, so it counts
}

TEST_F(LevelFileTest, EncodeIsTheInverseOfDecode) {
  const std::vector<uint8_t> file = PatternFile(1);
  Grid grid;
  DecodeLevelCells(&file[1], grid);
  uint8_t bytes[LevelCellBytes];
  EncodeLevelCells(grid, bytes);
  EXPECT_EQ(std::memcmp(bytes, &file[1], LevelCellBytes), 0);
}

TEST_F(LevelFileTest, CountsOnlyBerriesThatAreNeitherEmptyNorPerm) {
  Grid grid = {};
  EXPECT_EQ(CountBerries(grid), 0);
  grid[0][0] = {3, 0, StatusPerm, 0};
  grid[1][0] = {0, 0, StatusExplode, 0};  // an empty cell with a status counts for nothing
  grid[2][0] = {3, 0, StatusExplode, 0};
  grid[3][0] = {3, 0, StatusDecExp, 4};
  grid[4][0] = {3, 0, StatusIncExp, 0};
  EXPECT_EQ(CountBerries(grid), 3);
}

TEST_F(LevelFileTest, LevelsBeyondAShortFileAreEmpty) {
  // Two whole records and half of a third.
  std::vector<uint8_t> file = PatternFile(3);
  file.resize(2 * LevelRecordSize + 270);
  WriteFileBytes(LevelFileName, file);
  Grid grid;
  ReadLevel(2, grid);
  EXPECT_EQ(grid[0][0].Kind, (2 + 1) % 251);
  for (int level : {3, 4, 80, 81, 255, 0}) {
    std::memset(grid, 0x5A, sizeof grid);
    ReadLevel(uint8_t(level), grid);
    EXPECT_TRUE(GridIsEmpty(grid)) << "level " << level;
  }
}

TEST_F(LevelFileTest, FileNameIsFoundWhateverItsCase) {
  WriteFileBytes("brambo.dat", PatternFile(1));
  Grid grid = {};
  ReadLevel(1, grid);
  EXPECT_EQ(grid[0][0].Kind, 2);
}

// The fatal exit, in a child process: stdout goes to stderr there so the
// death test can see the lines; an exit function added before GfxInit runs
// after the one GfxInit adds, and reports the video mode it finds, which
// shows that the display was given back.
int ExitReportingMode(int code) {
  std::fprintf(stderr, "at exit in mode %d\n", BiosGetVideoMode());
  return code;
}

TEST_F(LevelFileTest, MissingFileEndsTheProgramWithItsTwoLines) {
  const char* expected =
      "^Missing level data - fatal error! Sorry - not enough data to run the game\\.\n"
      "See accompanying text file on contacting us, and downloading QVX freeware\\.\n"
      "\n"
      "at exit in mode 3\n$";
  Grid grid;
  EXPECT_EXIT(
      {
        dup2(2, 1);
        DosAtExit(ExitReportingMode);
        GfxInit(1);
        ReadLevel(1, grid);
      },
      ::testing::ExitedWithCode(1), expected);
  // A file that is there but cannot be read counts as missing.
  mkdir(LevelFileName, 0755);
  EXPECT_EXIT(
      {
        dup2(2, 1);
        ReadLevel(1, grid);
      },
      ::testing::ExitedWithCode(1), "^Missing level data - fatal error!");
}

// The editor's save.

void SampleGrid(Grid& grid) {
  for (int column = 0; column < GridColumns; ++column)
    for (int row = 0; row < GridRows; ++row)
      grid[column][row] = {uint8_t(1 + (column + row) % 11), 7, uint8_t(row % 4), uint8_t(column)};
}

TEST_F(LevelFileTest, SaveReplacesOnlyTheCellsOfItsRecord) {
  const std::vector<uint8_t> before = PatternFile(LevelCount);
  WriteFileBytes(LevelFileName, before);
  WriteFileText(LevelTempFileName, "an old temporary file");
  Grid grid;
  SampleGrid(grid);
  ASSERT_TRUE(SaveLevel(5, grid));

  const std::vector<uint8_t> after = ReadFileBytes(LevelFileName);
  ASSERT_EQ(after.size(), before.size());
  std::vector<uint8_t> expected = before;
  EncodeLevelCells(grid, &expected[4 * LevelRecordSize + 1]);
  EXPECT_EQ(after, expected);  // header byte 5 and every other record unchanged
  EXPECT_FALSE(DosFileExists(LevelTempFileName));

  Grid loaded;
  ReadLevel(5, loaded);
  for (int column = 0; column < GridColumns; ++column)
    for (int row = 0; row < GridRows; ++row) {
      EXPECT_EQ(loaded[column][row].Kind, grid[column][row].Kind);
      EXPECT_EQ(loaded[column][row].Status, grid[column][row].Status);
      EXPECT_EQ(loaded[column][row].Hits, grid[column][row].Hits);
      EXPECT_EQ(loaded[column][row].Gadget, 0);  // gadgets are never stored
    }
}

TEST_F(LevelFileTest, SavingIntoAShortFileFillsItToEightyRecords) {
  std::vector<uint8_t> file = PatternFile(3);
  file.resize(2 * LevelRecordSize + 100);  // the third record cut short
  WriteFileBytes(LevelFileName, file);
  Grid grid;
  SampleGrid(grid);
  ASSERT_TRUE(SaveLevel(40, grid));

  std::vector<uint8_t> expected(size_t(LevelCount) * LevelRecordSize, 0);
  std::copy(file.begin(), file.end(), expected.begin());
  EncodeLevelCells(grid, &expected[39 * LevelRecordSize + 1]);
  EXPECT_EQ(ReadFileBytes(LevelFileName), expected);
}

TEST_F(LevelFileTest, FailedSaveLeavesTheFileAsItWas) {
  const std::vector<uint8_t> before = PatternFile(LevelCount);
  WriteFileBytes(LevelFileName, before);
  Grid grid;
  SampleGrid(grid);

  // The disk fills up while the temporary file is written.
  {
    const DiskFull full(1000);
    EXPECT_FALSE(SaveLevel(5, grid));
  }
  EXPECT_EQ(ReadFileBytes(LevelFileName), before);
  EXPECT_FALSE(DosFileExists(LevelTempFileName));

  // A folder at the temporary name is passed by.
  ASSERT_EQ(mkdir(LevelTempFileName, 0755), 0);
  EXPECT_TRUE(SaveLevel(5, grid));
  EXPECT_NE(ReadFileBytes(LevelFileName), before);
  rmdir(LevelTempFileName);
  WriteFileBytes(LevelFileName, before);

  // No level file to copy the other levels from.
  std::remove(LevelFileName);
  EXPECT_FALSE(SaveLevel(5, grid));
  EXPECT_FALSE(DosFileExists(LevelFileName));
  EXPECT_FALSE(DosFileExists(LevelTempFileName));
}

}  // namespace
