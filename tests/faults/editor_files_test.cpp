// The editor over a damaged level file: empty, cut inside the level it
// starts on, or garbage. It shows the level, paints a cell, saves and
// leaves with exit code 0; the saved file has all 80 records, the others
// as they were and what a short file lacked as empty levels.
#include <cstring>

#include "host/headless/headless.h"
#include "leveledit/editor.h"
#include "tests/faults/program_run.h"

namespace {

constexpr int StartLevel = 21;  // without the switch
constexpr int Column = 3, Row = 2;

struct EditorCase {
  const char* Name;
  Damage How;
  size_t Keep;  // Truncated: the bytes kept
};

const EditorCase Cases[] = {
    {"Empty", Damage::Empty, 0},
    {"CutInsideItsLevel", Damage::Truncated, (StartLevel - 1) * LevelRecordSize + 200},
    {"Garbage", Damage::Garbage, 0},
};

class DamagedLevelFileEditorTest : public GameFilesTest, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(DamagedLevelFileEditorTest, ShowsPaintsSavesAndLeaves) {
  const EditorCase& c = GetParam();
  DamageFile(LevelFileName, c.How);
  std::vector<uint8_t> damaged = ReadFileBytes(LevelFileName);
  if (c.How == Damage::Truncated) damaged.resize(c.Keep);
  WriteFileBytes(LevelFileName, damaged);

  // Left click on the cell (kind 1, EXPLODE, 1 hit are selected at the
  // start), S, Escape.
  const ProgramRun run = RunInChild([] {
    HeadlessSetRetraceLimit(1000);
    HeadlessAt(10, [] { HeadlessMouseTo(2 * (66 + 14 * Column + 6), 1 + 14 * Row + 6); });
    HeadlessAt(12, [] { HeadlessButton(0, true); });
    HeadlessAt(16, [] { HeadlessButton(0, false); });
    HeadlessAt(30, [] { HeadlessType("S"); });
    HeadlessAt(60, [] { HeadlessType("\x1b"); });
    char name[] = "leveledit";
    char* argv[] = {name, nullptr};
    EditorMain(1, argv);
  });
  ASSERT_TRUE(run.ExitedWith0()) << run.Describe();
  EXPECT_TRUE(run.Lines.empty()) << run.Describe();

  // The level as the editor read it: a record the file holds only in part
  // is an empty level; the save keeps the header bytes the file had.
  std::vector<uint8_t> expected = damaged;
  expected.resize(size_t(LevelCount) * LevelRecordSize, 0);
  const size_t record = size_t(StartLevel - 1) * LevelRecordSize;
  if (damaged.size() < record + LevelRecordSize) std::memset(&expected[record + 1], 0, LevelCellBytes);
  const size_t cell = record + 1 + 3 * size_t(Row * GridColumns + Column);
  expected[cell] = 1;
  expected[cell + 1] = StatusExplode;
  expected[cell + 2] = 1;
  EXPECT_EQ(ReadFileBytes(LevelFileName), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedLevelFileEditorTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.Name); });

}  // namespace
