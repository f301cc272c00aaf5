/*
 * Converts between the file's cell bytes and the grid, and counts the berries that are not
 * permanent. The byte pointers start after the record's header byte.
 */
#include "levels/levelfile.h"

void DecodeLevelCells(const uint8_t* bytes, Grid& grid) {
  for (int i = 0; i < GridColumns * GridRows; ++i) {
    // Cell 20 is column 2, row 1, and takes bytes 60 to 62.
    BerryCell& cell = grid[i % GridColumns][i / GridColumns];
    cell.Kind = bytes[3 * i];
    cell.Gadget = 0;
    cell.Status = bytes[3 * i + 1];
    cell.Hits = bytes[3 * i + 2];
  }
}

// Gadget has no place in the file, so encoding and decoding again loses it.
void EncodeLevelCells(const Grid& grid, uint8_t* bytes) {
  for (int i = 0; i < GridColumns * GridRows; ++i) {
    const BerryCell& cell = grid[i % GridColumns][i / GridColumns];
    bytes[3 * i] = cell.Kind;
    bytes[3 * i + 1] = cell.Status;
    bytes[3 * i + 2] = cell.Hits;
  }
}

uint16_t CountBerries(const Grid& grid) {
  uint16_t count = 0;
  for (int column = 0; column < GridColumns; ++column)
    for (int row = 0; row < GridRows; ++row)
      if (grid[column][row].Kind != 0 && grid[column][row].Status != StatusPerm) ++count;
  return count;
}
