// The level sets, L on the title: a list over the standing title, drawn
// over the shown frame only, so that the title and its demo go on as if
// nothing had happened unless a set is chosen.
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "game/front/front.h"
#include "host/headless/headless.h"
#include "pc/bioskeys.h"
#include "pc/demo.h"
#include "pc/level_set.h"
#include "pc/pause.h"
#include "pc/vga.h"
#include "tests/front/front_fixture.h"

namespace {

constexpr uint8_t MarkColour = 68;

class LevelSetScreenTest : public FrontTest {
 protected:
  void SetUp() override {
    FrontTest::SetUp();
    LevelSetScreenStateReset();
    std::filesystem::copy_file(PlayDir() + "/BRAMBO.DAT", "BRAMBO.DAT");
    std::filesystem::create_directory("levels");
    WriteFileBytes("levels/EASY.DAT", std::vector<uint8_t>(541 * 3, 0));
    WriteFileBytes("levels/BROKEN.DAT", std::vector<uint8_t>(100, 0));
  }
};

// The line of the list (0 the first) whose mark the frame shows, -1 none.
int MarkedLine(const uint8_t* frame) {
  for (int line = 0; line < 10; ++line)
    if (frame[(74 + 10 * line + 4) * 320 + 57] == MarkColour) return line;
  return -1;
}

void PressKey(uint8_t scanCode, uint8_t character) {
  HeadlessKeyDown(scanCode, character);
  HeadlessKeyUp(scanCode);
}

// Keys pressed one a shown frame while the screen is open, with what each
// frame showed before its key.
struct ScreenKeys {
  std::vector<std::pair<uint8_t, uint8_t>> Keys;
  std::vector<int> Marks;
  uint64_t RetraceOpened = 0, Retraces = 0;
  bool TitleUntouched = true;
  std::vector<uint8_t> Title;
  void Watch(const std::vector<std::pair<uint8_t, uint8_t>>& keys) {
    Keys = keys;
    HeadlessOnPresent([this](const uint8_t* frame) {
      if (!MachinePaused() || Marks.size() >= Keys.size()) return;
      if (Marks.empty()) {
        RetraceOpened = HeadlessRetraces();
        Title.assign(VgaMemory(), VgaMemory() + 64000);
      }
      TitleUntouched =
          TitleUntouched && HeadlessRetraces() == RetraceOpened && std::memcmp(Title.data(), VgaMemory(), 64000) == 0;
      Marks.push_back(MarkedLine(frame));
      PressKey(Keys[Marks.size() - 1].first, Keys[Marks.size() - 1].second);
    });
  }
};

TEST_F(LevelSetScreenTest, LListsTheSetsOverTheStandingTitleAndEscapeGoesBack) {
  ScreenKeys screen;
  screen.Watch({{0x50, 0}, {0x50, 0}, {0x50, 0}, {0x48, 0}, {0x48, 0}, {0x1C, 13}, {0x01, 27}});
  TypeLater("l", 20);
  TypeLater("P", 60);
  TitleScreen();
  // BRAMBO, BROKEN, EASY; Down wraps round, Enter on BROKEN does nothing.
  EXPECT_EQ(screen.Marks, (std::vector<int>{0, 1, 2, 0, 2, 1, 1}));
  EXPECT_TRUE(screen.TitleUntouched) << "the PC stood still and its screen was left alone";
  EXPECT_EQ(LevelSetChosen(), "");
  EXPECT_FALSE(BiosKeyWaiting()) << "no key of the screen reached the title";
}

TEST_F(LevelSetScreenTest, EnterOnASetEndsTheTitleWithItChosen) {
  ScreenKeys screen;
  screen.Watch({{0x50, 0}, {0x50, 0}, {0x1C, 13}});
  TypeLater("l", 20);
  TypeLater("P", 400);  // only if the choice was lost
  const uint64_t before = HeadlessRetraces();
  TitleScreen();
  EXPECT_LT(HeadlessRetraces() - before, 400u);
  EXPECT_EQ(LevelSetChosen(), "EASY");
  EXPECT_EQ(CurrentLevelSet.Name, "BRAMBO") << "the run starts over on it; until then the set stays";
}

// A demo recorded into a file holds one run on one set: the choice is
// refused on the screen, which stays open until Escape.
TEST_F(LevelSetScreenTest, ARunRecordedIntoAFileKeepsItsSet) {
  DemoStart(DemoProgram::Game, {"--record", "run.dem"});
  ScreenKeys screen;
  screen.Watch({{0x50, 0}, {0x50, 0}, {0x1C, 13}, {0x01, 27}});
  TypeLater("l", 20);
  TypeLater("P", 80);
  TitleScreen();
  DemoFinish(0);
  EXPECT_EQ(screen.Marks, (std::vector<int>{0, 1, 2, 2})) << "Enter on EASY closed the screen";
  EXPECT_EQ(LevelSetChosen(), "");
}

// L is the title's alone: on the options screen it types a password.
TEST_F(LevelSetScreenTest, TheSubScreensKeepTheirL) {
  bool opened = false;
  HeadlessOnPresent([&](const uint8_t*) { opened = opened || MachinePaused(); });
  TypeLater("OL", 20);
  TypeLater("\r", 60);
  TypeLater("X", 80);
  TypeLater("P", 120);
  TitleScreen();
  EXPECT_FALSE(opened);
}

}  // namespace
