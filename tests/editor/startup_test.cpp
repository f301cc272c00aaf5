#include <cstdio>

#include "gfx/artwork.h"
#include "host/headless/headless.h"
#include "leveledit/editor.h"
#include "pc/dos.h"
#include "pc/vga.h"
#include "shell/window.h"
#include "tests/editor/editor_fixture.h"

using StartUpTest = EditorTest;

// Only the exact, whole first parameter unlocks levels 1 to 20; level 21
// comes first either way, and "5" in the entry shows which range holds.
TEST_F(StartUpTest, SwitchAndItsNearMisses) {
  const struct {
    std::vector<std::string> Parameters;
    int FirstEditable;
  } cases[] = {
      {{}, 21},         {{"/PLUNK"}, 1},   {{"/PLUNK", "x"}, 1}, {{"/plunk"}, 21},
      {{"/Plunk"}, 21}, {{"/PLUNK "}, 21}, {{" /PLUNK"}, 21},    {{"/PLUNKX"}, 21},
      {{"/PLUN"}, 21},  {{"PLUNK"}, 21},   {{""}, 21},           {{"x", "/PLUNK"}, 21},
  };
  for (const auto& c : cases) {
    const std::string name = c.Parameters.empty() ? "(none)" : "\"" + c.Parameters[0] + "\"";
    HeadlessReset();
    StartEditor(c.Parameters);
    EXPECT_EQ(FirstEditableLevel, c.FirstEditable) << name;
    EXPECT_EQ(CurrentLevel, 21) << name;
    EXPECT_TRUE(GridIsFixtureLevel(21)) << name;
    LoadByDialog("5");
    EXPECT_EQ(CurrentLevel, c.FirstEditable == 1 ? 5 : 21) << name;
    EXPECT_TRUE(GridIsFixtureLevel(CurrentLevel)) << name;
  }
}

TEST_F(StartUpTest, FirstScreen) {
  StartEditor();
  EXPECT_EQ(BiosGetVideoMode(), Mode13h);
  EXPECT_EQ(SelectedKind, 1);
  EXPECT_EQ(SelectedStatus, 1);
  EXPECT_EQ(SelectedHits, 1);
  EXPECT_EQ(ScreenArea(150, 184, 170, 16),
            TextsOnBlack(150, 184, 170, 16, {{150, 184, "SHOOTING BRAMBOBERRY LEVEL EDITOR"}}));
  EXPECT_EQ(ScreenArea(0, 160, 60, 12), TextsOnBlack(0, 160, 60, 12, {{0, 160, "LEVEL 21"}}));
  // Its own window title, and a berry four times as large for the icon.
  EXPECT_EQ(WindowTitle(), "Shooting Bramboberry Level Editor");
  ASSERT_EQ(WindowIconWidth() * WindowIconHeight(), 52 * 52);
  EXPECT_EQ(WindowIconPixels()[0], 0u);  // transparent around the berry
  EXPECT_EQ(WindowIconPixels()[26 * 52 + 26] >> 24, 0xFFu);
  const Image* kind1 = BerryPicture(1, 2);
  EXPECT_EQ(ScreenArea(20, 20, 13, 13), std::vector<uint8_t>(ImagePixels(kind1), ImagePixels(kind1) + 169));
  // Shown at once, no fade.
  uint8_t red, green, blue;
  VgaReadDac(15, red, green, blue);
  EXPECT_EQ(red + green + blue, 3 * 63);
  EXPECT_TRUE(PointerShownAt(WorkDir, 75, 50));
}

// The two fatal start-ups: with their lines, exit code 1, in text mode.
TEST_F(StartUpTest, MissingMouseDriverOrLevelFile) {
  const struct {
    bool MouseDriver, LevelFile;
    std::string Output;
  } cases[] = {
      {false, true, " No Mouse Support. You need to run MOUSE.COM before playing Shooting Bramboberry\n"},
      {true, false,
       "Missing level data - fatal error! Sorry - not enough data to run the game.\n"
       "See accompanying text file on contacting us, and downloading QVX freeware.\n\n"},
  };
  for (const auto& c : cases) {
    HeadlessReset();
    HeadlessSetMouseDriverPresent(c.MouseDriver);
    if (!c.LevelFile) std::remove(LevelFileName);
    const std::string captured = WorkDir + "/stdout.txt";
    EXPECT_EXIT(
        {
          if (std::freopen(captured.c_str(), "w", stdout) == nullptr) std::abort();
          StartEditor();
          std::abort();
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadFileText(captured), c.Output);
  }
}

// Escape and the window's close button leave at once: the painted cell is
// not saved and nothing is asked.
TEST_F(StartUpTest, LeavingAfterAChangeKeepsTheFile) {
  const std::vector<uint8_t> before = ReadFileBytes(LevelFileName);
  for (bool closeButton : {false, true}) {
    HeadlessReset();
    auto edit = [closeButton] {
      HeadlessAt(3, [] { HeadlessMouseTo(2 * 100, 50); });
      HeadlessAt(4, [] { HeadlessButton(1, true); });
      HeadlessAt(6, [] { HeadlessButton(1, false); });
      HeadlessAt(8, [] {
        if (EditGrid[2][3].Kind != 0) std::abort();  // the click must have painted
      });
      HeadlessAt(10, [closeButton] {
        if (closeButton) {
          HeadlessCloseWindow();
        } else {
          HeadlessType("\x1b");
        }
      });
      char program[] = "leveledit";
      char* argv[] = {program, nullptr};
      EditorMain(1, argv);
    };
    EXPECT_EXIT(edit(), ::testing::ExitedWithCode(0), "") << (closeButton ? "close button" : "Escape");
    EXPECT_EQ(ReadFileBytes(LevelFileName), before);
    EXPECT_FALSE(DosFileExists(LevelTempFileName));
  }
}
