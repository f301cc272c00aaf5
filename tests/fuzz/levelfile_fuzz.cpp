// BRAMBO.DAT through both programs' loader and the editor's save.
#include <cstdlib>

#include "levels/levelfile.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBegin();
  FuzzWriteFile(LevelFileName, data, size);
  // A first byte of 81 gives level 82, and empty input uses level 1.
  const uint8_t level = size ? uint8_t(data[0] % 82 + 1) : 1;  // 1..82: past the end too
  Grid grid;
  ReadLevel(level, grid);
  CountBerries(grid);
  // The grid goes to another slot than the one it came from. The remainder folds every level into
  // 1..LevelCount, so the save has a valid slot and must succeed.
  if (!SaveLevel(uint8_t(level % LevelCount + 1), grid)) std::abort();
  Grid again;
  ReadLevel(uint8_t(level % LevelCount + 1), again);
  for (int c = 0; c < GridColumns; ++c)
    for (int r = 0; r < GridRows; ++r)
      if (again[c][r].Kind != grid[c][r].Kind || again[c][r].Status != grid[c][r].Status ||
          again[c][r].Hits != grid[c][r].Hits)
        std::abort();
  return 0;
}
