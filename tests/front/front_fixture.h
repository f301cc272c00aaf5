// A headless PC brought up as the game brings itself up, with the default
// settings and hall of fame in memory.
#pragma once
#include <cstdint>
#include <string>

#include "tests/support/test_support.h"

class FrontTest : public HeadlessTest {
 protected:
  void SetUp() override;
};

// Types the characters one by one, the first 'after' retraces from now and
// then every 'gap' retraces, so that each reaches a screen that waits.
void TypeLater(const std::string& text, uint64_t after = 10, uint64_t gap = 10);
// Whether the screen already shows this text there: drawing it again
// changes no pixel.
bool ShowsSmallText(int16_t x, uint8_t y, const std::string& s);
bool ShowsBigText(int16_t x, uint8_t y, const std::string& s, uint8_t colour);
bool ScreenShowsImage(int x, int y, const struct Image* image);
