#include <cstring>
#include <set>

#include "game/play/falling.h"
#include "game/play/playergrids.h"
#include "levels/random.h"
#include "tests/support/test_support.h"

namespace {

class PlayerGridsTest : public HeadlessTest {
 protected:
  // Level 1: every cell a countable berry; level 2: only walls and empty
  // cells with a status; level 3: berries in every cell again.
  void SetUp() override {
    HeadlessTest::SetUp();
    std::vector<uint8_t> file(3 * size_t(LevelRecordSize), 0);
    for (int i = 0; i < 180; ++i) {
      file[1 + 3 * i] = 3, file[2 + 3 * i] = StatusExplode;
      file[LevelRecordSize + 1 + 3 * i] = i % 2 ? 5 : 0, file[LevelRecordSize + 2 + 3 * i] = i % 2 ? StatusPerm : 2;
      file[2 * LevelRecordSize + 1 + 3 * i] = 1 + i % 11, file[2 * LevelRecordSize + 2 + 3 * i] = 1 + i % 3;
    }
    WriteFileBytes(LevelFileName, file);
  }
};

TEST_F(PlayerGridsTest, FetchCountsTheBerriesAndClearsTheFallingObjects) {
  LoadLevel(1, 1);
  LoadLevel(2, 2);
  for (FallingObject& object : FallingObjects) object = {100, 20, 17, 4};
  EXPECT_EQ(FetchPlayerGrid(1), 180);
  for (const FallingObject& object : FallingObjects) {
    EXPECT_EQ(object.X, 0);
    EXPECT_EQ(object.Y, 0);
    EXPECT_EQ(object.Kind, 0);
    EXPECT_EQ(object.Burst, 0);
  }
  EXPECT_EQ(std::memcmp(LevelGrid, PlayerGrids[1], sizeof LevelGrid), 0);  // gadgets copied too
  EXPECT_EQ(FetchPlayerGrid(2), 0);
}

TEST_F(PlayerGridsTest, FetchReseedsFromTheClock) {
  LoadLevel(1, 1);
  SetRandomSeed(12345);
  FetchPlayerGrid(1);
  const uint32_t seeded = RandomSeed();
  Randomize();
  EXPECT_EQ(seeded, RandomSeed());
  EXPECT_NE(seeded, 12345u);
}

TEST_F(PlayerGridsTest, StoreKeepsThePlayStateForTheNextTurn) {
  LoadLevel(1, 3);
  LoadLevel(2, 3);
  Grid untouched;
  std::memcpy(untouched, PlayerGrids[2], sizeof untouched);
  FetchPlayerGrid(1);
  LevelGrid[4][2].Kind = 0;
  LevelGrid[5][2].Hits = 1;
  LevelGrid[6][2].Gadget = 0;
  Grid played;
  std::memcpy(played, LevelGrid, sizeof played);
  StorePlayerGrid(1);
  std::memset(LevelGrid, 0, sizeof LevelGrid);
  EXPECT_EQ(FetchPlayerGrid(1), CountBerries(played));
  EXPECT_EQ(std::memcmp(LevelGrid, played, sizeof played), 0);
  EXPECT_EQ(std::memcmp(PlayerGrids[2], untouched, sizeof untouched), 0);
}

// Over many loads: gadgets only in rows 0..6, kinds 1..8, each kind at most
// once, and each kind about as often as its place in the table gives.
TEST_F(PlayerGridsTest, GadgetsAreHiddenAsTheTableSays) {
  constexpr int Loads = 4000;
  int loadsWith[9] = {};
  for (int load = 0; load < Loads; ++load) {
    SetRandomSeed(uint32_t(load) * 2654435761u);
    LoadLevel(3, 1);
    std::set<int> kinds;
    for (int column = 0; column < GridColumns; ++column)
      for (int row = 0; row < GridRows; ++row) {
        const uint8_t gadget = PlayerGrids[3][column][row].Gadget;
        if (gadget == 0) continue;
        ASSERT_LE(row, 6);
        ASSERT_GE(gadget, 1);
        ASSERT_LE(gadget, 8);
        ASSERT_TRUE(kinds.insert(gadget).second) << "kind " << int(gadget) << " twice";
        ++loadsWith[gadget];
      }
    // The berries themselves are the file's, load after load.
    ASSERT_EQ(CountBerries(PlayerGrids[3]), 180);
  }
  struct Share {
    int Kind;
    double Low, High;
  };
  // Placed in practically every load are 1, 2, 6, 3, 7, then 5; 8 in about
  // 92 % and 4 in about 53 %. A later gadget landing in the same cell takes
  // a few percent off the kinds placed early.
  for (const Share& share : {Share{1, 0.93, 0.98}, Share{2, 0.94, 0.99}, Share{6, 0.94, 0.99}, Share{3, 0.95, 1.0},
                             Share{7, 0.96, 1.0}, Share{5, 0.96, 1.0}, Share{8, 0.88, 0.95}, Share{4, 0.48, 0.58}}) {
    const double seen = double(loadsWith[share.Kind]) / Loads;
    EXPECT_GE(seen, share.Low) << "kind " << share.Kind;
    EXPECT_LE(seen, share.High) << "kind " << share.Kind;
  }
}

TEST_F(PlayerGridsTest, ReloadingGivesTheSameBerriesWithGadgetsElsewhere) {
  auto gadgetCells = [] {
    std::set<std::pair<int, int>> cells;
    for (int column = 0; column < GridColumns; ++column)
      for (int row = 0; row < GridRows; ++row)
        if (PlayerGrids[1][column][row].Gadget != 0) cells.insert({column, row});
    return cells;
  };
  SetRandomSeed(1);
  LoadLevel(1, 3);
  Grid first;
  std::memcpy(first, PlayerGrids[1], sizeof first);
  const auto firstGadgets = gadgetCells();
  LoadLevel(1, 3);
  EXPECT_NE(gadgetCells(), firstGadgets);
  for (int column = 0; column < GridColumns; ++column)
    for (int row = 0; row < GridRows; ++row) {
      EXPECT_EQ(PlayerGrids[1][column][row].Kind, first[column][row].Kind);
      EXPECT_EQ(PlayerGrids[1][column][row].Status, first[column][row].Status);
      EXPECT_EQ(PlayerGrids[1][column][row].Hits, first[column][row].Hits);
    }
}

}  // namespace
