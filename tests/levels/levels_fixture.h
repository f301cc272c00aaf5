// Level files made to order for the level tests.
#pragma once
#include <cstdint>
#include <vector>

#include "levels/levelfile.h"

// 'records' records whose every byte tells where it is: the header byte
// of record n is n, the cell bytes are (n + offset) mod 251.
inline std::vector<uint8_t> PatternFile(int records) {
  std::vector<uint8_t> file(size_t(records) * LevelRecordSize);
  for (int n = 1; n <= records; ++n)
    for (int offset = 0; offset < LevelRecordSize; ++offset)
      file[size_t(n - 1) * LevelRecordSize + offset] = offset == 0 ? uint8_t(n) : uint8_t((n + offset) % 251);
  return file;
}
