// BRAMBO.HI through ReadHighScores, then written and read back unchanged.
#include <cstdlib>

#include "game/data/highscores.h"
#include "game/front/front.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBegin();
  FuzzWriteFile("BRAMBO.HI", data, size);
  ReadHighScores();
  std::string read[11];
  for (int i = 1; i <= 10; ++i) {
    if (HighScores[i].size() > 25) std::abort();
    // The score is discarded; parsing the entry without crashing is the check.
    ScoreOf(HighScores[i]);
    read[i] = HighScores[i];
  }
  WriteHighScores();
  ReadHighScores();
  // Only entries without '!' must survive the round trip exactly. The copies in read are needed
  // because the second ReadHighScores fills HighScores again.
  for (int i = 1; i <= 10; ++i)
    if (HighScores[i].find('!') == std::string::npos && HighScores[i] != read[i]) std::abort();
  return 0;
}
