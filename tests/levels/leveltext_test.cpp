/*
 * Takes level bytes to editable text and back, checks what the text parser and the password table
 * refuse, and counts the berries that walls cut off. The round trip goes through ThroughText,
 * which chains the four conversions so that a loss in one shows up as a changed byte at the end.
 * The converters report failure by returning false and filling an error string. The reach cases
 * draw small grids with Drawn and compare only how many berries SealedBerries returns.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/levels/levels_fixture.h"
#include "tools/levels/leveltext.h"
#include "tools/levels/reach.h"

namespace {

// Bytes to levels, to text, to levels again, to bytes. The second list starts empty, so the result
// holds only what the text itself carried. The checks are EXPECT because gtest's ASSERT cannot be
// used in a function that returns a value.
std::vector<uint8_t> ThroughText(const std::vector<uint8_t>& file) {
  std::vector<LevelText> levels, reread;
  std::string error;
  EXPECT_TRUE(DecompileLevels(file, {}, levels, error)) << error;
  EXPECT_TRUE(ParseLevelText(WriteLevelText(levels), reread, error)) << error;
  return CompileLevels(reread);
}

TEST(LevelTextTest, AnyLevelFileComesBackByteForByte) {
  const std::vector<uint8_t> pattern = PatternFile(LevelCount);
  EXPECT_EQ(ThroughText(pattern), pattern);

  // Cells the editor can leave behind, and bytes no editor writes.
  struct Cell {
    uint8_t Kind, Status, Hits;
  };
  // Empty cells that still carry a status or hits, such as {0, 3, 5}, must keep them, and so must
  // kinds and statuses outside the named ones, up to 255 in all three bytes.
  const Cell cells[] = {{0, 0, 0}, {0, 3, 5},  {0, 1, 0},    {5, 0, 0},  {5, 0, 12}, {11, 2, 19},
                        {1, 1, 7}, {10, 3, 0}, {10, 3, 255}, {12, 1, 0}, {3, 4, 2},  {255, 255, 255}};
  std::vector<uint8_t> odd(LevelRecordSize, 0);
  odd[0] = 0xA5;
  for (size_t i = 0; i < std::size(cells); ++i) {
    // A record is one header byte, then three bytes for each cell: cell 2 fills bytes 7, 8 and 9.
    odd[1 + 3 * i] = cells[i].Kind, odd[2 + 3 * i] = cells[i].Status, odd[3 + 3 * i] = cells[i].Hits;
  }
  EXPECT_EQ(ThroughText(odd), odd);

  std::vector<LevelText> none;
  std::string error;
  // An empty file is no error: it holds zero levels.
  EXPECT_TRUE(DecompileLevels({}, {}, none, error));
  EXPECT_TRUE(none.empty());
}

TEST(LevelTextTest, DecompileKeepsPasswordsAndNamesOfTheOldText) {
  std::vector<LevelText> old(1);
  // Only level 1 has an old text, so level 2 must fall back to NoPassword, while its header still
  // comes from the file.
  old[0].Number = 1, old[0].Password = "QUIBBLER", old[0].Name = "a name";
  std::vector<LevelText> levels;
  std::string error;
  ASSERT_TRUE(DecompileLevels(PatternFile(2), old, levels, error));
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].Password, "QUIBBLER");
  EXPECT_EQ(levels[0].Name, "a name");
  EXPECT_EQ(levels[1].Password, NoPassword);
  EXPECT_EQ(levels[1].Header, 2);

  std::vector<uint8_t> cut = PatternFile(2);
  // One byte short of two whole records is refused, rather than read as one level.
  cut.pop_back();
  EXPECT_FALSE(DecompileLevels(cut, {}, levels, error));
}

TEST(LevelTextTest, MalformedTextIsRefusedWithItsLine) {
  const std::string row = ". . . . . . . . . . . . . . . . . .\n";
  std::string rows;
  for (int i = 0; i < 10; ++i) rows += row;
  const std::string header = "LEVEL 1  PASSWORD BRAMBLES  HEADER 0\n";
  struct Case {
    std::string Text, Line;
  };
  const Case cases[] = {
      {"LEVEL 2  PASSWORD BRAMBLES  HEADER 0\n" + rows, "line 1:"},
      {"LEVEL 1  PASSWORD bramble  HEADER 0\n" + rows, "line 1:"},
      {"LEVEL 1  PASSWORD BRAMBLES  HEADER 256\n" + rows, "line 1:"},
      {header + ". . . . . . . . . . . . . . . . .\n" + rows, "line 2:"},
      {header + row + ". . . . . . . . . . . . . . . . . . .\n", "line 3:"},
      {header + row + "3X . . . . . . . . . . . . . . . . .\n", "line 3:"},
      {header + row + "C1 . . . . . . . . . . . . . . . . .\n", "line 3:"},
      {header + row + "3 . . . . . . . . . . . . . . . . .\n", "line 3:"},
      {header + row + "3D256 . . . . . . . . . . . . . . . .\n", "line 3:"},
      {header + row + "$12345G . . . . . . . . . . . . . . . .\n", "line 3:"},
      {header + row + row, "fewer than 10 rows"},
  };
  for (const Case& c : cases) {
    std::vector<LevelText> levels;
    std::string error;
    EXPECT_FALSE(ParseLevelText(c.Text, levels, error)) << c.Text;
    EXPECT_NE(error.find(c.Line), std::string::npos) << error;
  }
  std::vector<LevelText> levels;
  std::string error;
  // Comments and blank lines before the header are skipped.
  EXPECT_TRUE(ParseLevelText("# a comment\n\n" + header + rows, levels, error)) << error;
}

TEST(LevelTextTest, PasswordTableNeedsEightyDifferentWords) {
  std::vector<LevelText> levels(LevelCount);
  for (int i = 0; i < LevelCount; ++i) {
    levels[i].Number = i + 1;
    // The last letter runs through the alphabet and the first steps on after 26 levels, so all 80
    // differ: i = 1 gives AAAAAAAB, i = 27 gives BAAAAAAB.
    levels[i].Password = std::string("AAAAAAA") + char('A' + i % 26);
    levels[i].Password[0] = char('A' + i / 26);
  }
  std::string source, error;
  EXPECT_TRUE(WritePasswordTable(levels, source, error)) << error;
  EXPECT_NE(source.find("\"AAAAAAAB\",  // 2"), std::string::npos);

  levels[79].Password = levels[3].Password;
  EXPECT_FALSE(WritePasswordTable(levels, source, error));
  levels[79].Password = NoPassword;
  EXPECT_FALSE(WritePasswordTable(levels, source, error));
  // Dropping the level without a password leaves 79 good, different ones, so here the count alone
  // is the reason for refusal.
  levels.pop_back();
  EXPECT_FALSE(WritePasswordTable(levels, source, error));
}

// Grids drawn as text: # a wall, o a berry, . empty; rows not given are empty.
void Drawn(const std::vector<std::string>& rows, Grid& grid) {
  // Zero bytes make an empty cell, which covers the dots and the rows not given.
  std::memset(grid, 0, sizeof grid);
  for (size_t row = 0; row < rows.size(); ++row)
    for (size_t column = 0; column < rows[row].size(); ++column) {
      const char c = rows[row][column];
      if (c != '.')
        grid[column][row] = {uint8_t(c == '#' ? 11 : 3), 0, uint8_t(c == '#' ? StatusPerm : StatusExplode), 0};
    }
}

TEST(ReachTest, WallsSealOffOnlyWhatTheyEnclose) {
  struct Case {
    const char* What;
    std::vector<std::string> Rows;
    size_t Sealed;
  };
  // Berries do not block the way, walls do, and a free corner is no way through. A full floor of
  // walls seals the 18 berries above it, while a single gap frees them all, so the way in is from
  // below. The side of the grid closes a pocket just as a wall does.
  const Case cases[] = {
      {"open field", {"oooooooooooooooooo", "oooooooooooooooooo"}, 0},
      {"behind berries", {"..ooo", "..ooo", "..ooo"}, 0},
      {"boxed in", {"..###", "..#o#", "..###"}, 1},
      {"floor of walls", {"oooooooooooooooooo", "##################"}, 18},
      {"one cell gap in the floor", {"oooooooooooooooooo", "#########.########"}, 0},
      {"gap at the wall", {"oooooooooooooooooo", ".#################"}, 0},
      {"only corners free around it", {"..#.", ".#o#", "..#."}, 1},
      {"corridor up and across", {"o#o#o", "o#.#o", "o...o", "##.##"}, 0},
      {"pocket open to the right", {"####", "#oo.", "####"}, 0},
      {"pocket against the side wall", {"####", "oo.#", "####"}, 2},
  };
  for (const Case& c : cases) {
    Grid grid;
    Drawn(c.Rows, grid);
    EXPECT_EQ(SealedBerries(grid).size(), c.Sealed) << c.What;
  }
}

}  // namespace
