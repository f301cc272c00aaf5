/*
 * Checks that Random spreads its numbers evenly below the limit and that a seed fixes the
 * sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "levels/random.h"

namespace {

TEST(RandomTest, WholeNumbersBelowNEachAboutEquallyOften) {
  SetRandomSeed(2024);
  for (uint16_t n : {1, 7, 18, 150, 200, 300, 12000}) {
    // With 200 draws per value, each is expected about 200 times. The bounds of 120 and 280 lie
    // over five standard deviations away.
    const int draws = 200 * n;
    std::vector<int> seen(n);
    for (int i = 0; i < draws; ++i) {
      const uint16_t r = Random(n);
      // Must stop the test, since r is the index into seen.
      ASSERT_LT(r, n);
      ++seen[r];
    }
    for (uint16_t value = 0; value < n; ++value) {
      EXPECT_GT(seen[value], 120) << value << " of " << n;
      EXPECT_LT(seen[value], 280) << value << " of " << n;
    }
  }
  EXPECT_EQ(Random(0), 0);
}

TEST(RandomTest, SameSeedSameNumbers) {
  std::vector<uint16_t> first, second;
  SetRandomSeed(77);
  for (int i = 0; i < 50; ++i) first.push_back(Random(1000));
  SetRandomSeed(77);
  for (int i = 0; i < 50; ++i) second.push_back(Random(1000));
  EXPECT_EQ(first, second);
}

}  // namespace
