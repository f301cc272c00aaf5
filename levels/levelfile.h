// The level file BRAMBO.DAT: 80 records of 541 bytes, a header byte and
// 180 cells of 3 bytes (kind, status, hits), row by row. A set of levels/
// has a file of the same form with 1 to 80 records; both programs read and
// write the file of the set in use (CurrentLevelSet, pc/level_set.h).
#pragma once
#include <cstdint>
#include <string>

struct BerryCell {
  uint8_t Kind;    // 0 empty, else a berry picture number
  uint8_t Gadget;  // 0 none, 1..8 a hidden gadget kind (never in the file)
  uint8_t Status;  // 0 PERM, 1 EXPLODE, 2 DEC-EXP, 3 INC-EXP
  uint8_t Hits;
};

constexpr int GridColumns = 18;
constexpr int GridRows = 10;
using Grid = BerryCell[GridColumns][GridRows];  // [column][row]

// Where the grid lies on the screen, in the game and in the editor: cell
// (column, row) is the 13 x 13 picture at (GridLeft + CellPitch * column,
// GridTop + CellPitch * row), a pixel apart from the next.
constexpr int GridLeft = 66;
constexpr int GridTop = 1;
constexpr int CellPitch = 14;

constexpr int LevelCount = 80;
constexpr int LevelRecordSize = 541;
constexpr int LevelCellBytes = 540;
constexpr const char* LevelFileName = "BRAMBO.DAT";  // the shipped set's
constexpr const char* LevelTempFileName = "BRM2.DAT";

enum BerryStatus : uint8_t { StatusPerm = 0, StatusExplode = 1, StatusDecExp = 2, StatusIncExp = 3 };

// Decodes 540 cell bytes into a grid (gadgets 0) and back: byte 3i is the
// kind, 3i + 1 the status, 3i + 2 the hits of column i mod 18, row i div 18.
void DecodeLevelCells(const uint8_t* bytes, Grid& grid);
void EncodeLevelCells(const Grid& grid, uint8_t* bytes);

// Reads records 1..level in order and decodes the last into grid; both
// programs load through it. A level beyond the end of the file (or 0)
// yields an empty grid. Ends the program when BRAMBO.DAT is missing or
// cannot be read.
void ReadLevel(uint8_t level, Grid& grid);

// The editor's save: writes all 80 records (record 'level' replaced by
// grid; records a short file lacks as empty levels with header byte 0;
// a set of levels/ keeps its count of records, grown to 'level')
// through BRM2.DAT, which takes the place of BRAMBO.DAT in one step
// (DosWriteFile). Returns false, leaving BRAMBO.DAT as it was, when
// anything fails.
bool SaveLevel(uint8_t level, const Grid& grid);

// The countable berries of a grid: Kind != 0 and Status != 0 (what
// FetchPlayerGrid starts a level with).
uint16_t CountBerries(const Grid& grid);

// The missing-file exit: the two lines and an empty line, exit code 1 (a
// failure, for scripts and launchers); DosExit's exit functions leave mode
// 13h and give the vectors back.
[[noreturn]] void MissingLevelData();
