#include <cstring>
#include <vector>

#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "host/headless/headless.h"
#include "pc/bioskeys.h"
#include "tests/gfx/gfx_fixture.h"

using Palette = GfxTest;

static std::vector<uint8_t> Dac() {
  std::vector<uint8_t> dac(768);
  for (int i = 0; i < 256; i++) ReadRGB(uint8_t(i), dac[3 * i], dac[3 * i + 1], dac[3 * i + 2]);
  return dac;
}

static const std::vector<uint8_t> Black(768, 0);

static std::vector<uint8_t> Game() { return std::vector<uint8_t>(GamePalette, GamePalette + 768); }

// Retraces that 'run' waits.
template <class Run>
static uint64_t Retraces(Run run) {
  const uint64_t start = HeadlessRetraces();
  run();
  return HeadlessRetraces() - start;
}

TEST_F(Palette, LoadShowAndBlackAreImmediate) {
  SetRGB(3, 1, 2, 3);
  LoadGamePalette();
  EXPECT_EQ(std::memcmp(GamePalette, StoredPalette, 768), 0);
  EXPECT_EQ(Dac()[9], 1);  // the DAC is not touched
  EXPECT_EQ(Retraces(PaletteShow), 0u);
  EXPECT_EQ(Dac(), Game());
  EXPECT_EQ(Retraces(PaletteBlack), 0u);
  EXPECT_EQ(Dac(), Black);
}

// A fade to a palette whose largest value is M takes M + 1 retraces.
TEST_F(Palette, FadeInStepsAndFadeOutBackToBlack) {
  struct FadeCase {
    const char* Name;
    int Largest;  // -1: the stored palette
    int Steps;
  };
  const FadeCase cases[] = {{"stored", -1, 64}, {"all black", 0, 1}, {"up to 10", 10, 11}};
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    LoadGamePalette();
    if (c.Largest >= 0)
      for (int j = 0; j < 768; j++) GamePalette[j] = uint8_t(j * 7 % (c.Largest + 1));
    for (int i = 0; i < 256; i++) SetRGB(uint8_t(i), 40, 40, 40);  // not read: the first step starts from 0
    for (bool poll : {false, true}) {
      EXPECT_EQ(Retraces([&] { FadeIn(poll); }), uint64_t(c.Steps));
      EXPECT_EQ(Dac(), Game());
      EXPECT_EQ(Retraces([&] { FadeOut(poll); }), uint64_t(c.Steps));
      EXPECT_EQ(Dac(), Black);
    }
  }
}

// Each component rises by exactly 1 a step, so after step k it is
// min(k, target); the fade-out mirrors it.
TEST_F(Palette, FadesMoveEveryComponentOneStepPerRetrace) {
  LoadGamePalette();
  std::vector<uint8_t> seen;
  const uint64_t start = HeadlessRetraces();
  HeadlessAt(start + 10, [&] { seen = Dac(); });
  FadeIn(false);
  ASSERT_EQ(seen.size(), 768u);
  for (int j = 0; j < 768; j++) ASSERT_EQ(seen[j], std::min<int>(10, GamePalette[j])) << "value " << j;
  HeadlessAt(HeadlessRetraces() + 10, [&] { seen = Dac(); });
  FadeOut(false);
  for (int j = 0; j < 768; j++) ASSERT_EQ(seen[j], std::max<int>(0, GamePalette[j] - 10)) << "value " << j;
}

// The pause ends at the first retrace after a key arrives, or after 81.
TEST_F(Palette, PauseLasts81RetracesUnlessAKeyArrives) {
  struct PauseCase {
    int KeyAt;  // retraces into the pause; 0 for none
    uint64_t Lasts;
  };
  const PauseCase cases[] = {{0, 81}, {1, 1}, {40, 40}, {80, 80}, {81, 81}};
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "key at " << c.KeyAt);
    if (c.KeyAt) HeadlessAt(HeadlessRetraces() + uint64_t(c.KeyAt), [] { HeadlessType("x"); });
    EXPECT_EQ(Retraces([] { Pause(true); }), c.Lasts);
    if (c.KeyAt && c.KeyAt <= 80) {
      ASSERT_TRUE(BiosKeyWaiting());
      EXPECT_EQ(BiosReadKey(), 'x');
    }
    FlushKeys();
    WaitRetrace();
  }
}

TEST_F(Palette, KeyTypedBeforePauseIsDiscarded) {
  HeadlessType("q");
  ASSERT_TRUE(BiosKeyWaiting());
  EXPECT_EQ(Retraces([] { Pause(false); }), 81u);
  EXPECT_FALSE(BiosKeyWaiting());
}
