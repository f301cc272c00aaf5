/*
 * Checks the load dialog from typed entry to loaded level. Keys are scheduled by retrace before
 * the blocking read starts, then the tests compare CurrentLevel, the grid and screen pixels. Every
 * load runs within a single main-loop pass.
 */
#include "host/headless/headless.h"
#include "leveledit/editor.h"
#include "tests/editor/editor_fixture.h"

using DialogTest = EditorTest;

// The entry's value, kept between 80 and the first editable level.
TEST_F(DialogTest, EntryMapsIntoTheEditableRange) {
  // An entry that gives no number, or one beyond 2147483647, ends at the first editable level:
  // "ABC" gives 1 with the switch and 21 without. A leading blank is accepted, a trailing one is
  // not. In "4\b\b6" the second backspace meets an empty entry and the result is 6.
  const struct {
    const char* Entry;
    int WithSwitch, WithoutSwitch;
  } cases[] = {
      {"5", 5, 21},
      {"30", 30, 30},
      {"80", 80, 80},
      {"300", 80, 80},
      {"99999", 80, 80},
      {"ABC", 1, 21},
      {"1 2", 1, 21},
      {"", 1, 21},
      {" 7", 7, 21},
      {"7 ", 1, 21},
      {"0", 1, 21},
      {"0042", 42, 42},
      {"2147483647", 80, 80},
      {"2147483648", 1, 21},
      {"99999999999", 1, 21},
      {"4\b\b6", 6, 21},
      {"\x1b"
       "33",
       33, 33},
      {"a9", 1, 21},
  };
  for (const auto& c : cases) {
    for (bool plunk : {true, false}) {
      HeadlessReset();
      StartEditor(plunk ? std::vector<std::string>{"/PLUNK"} : std::vector<std::string>{});
      LoadByDialog(c.Entry);
      const int expected = plunk ? c.WithSwitch : c.WithoutSwitch;
      EXPECT_EQ(CurrentLevel, expected) << '"' << c.Entry << "\" " << (plunk ? "/PLUNK" : "");
      EXPECT_TRUE(GridIsFixtureLevel(expected)) << c.Entry;
    }
  }
}

// After the load the message area is clear and the panel shows the level.
TEST_F(DialogTest, LoadRedrawsGridAndPanel) {
  StartEditor();
  LoadByDialog("45", 'l');
  EXPECT_EQ(CurrentLevel, 45);
  EXPECT_EQ(ScreenArea(60, 160, 259, 14), std::vector<uint8_t>(259 * 14, 0));
  EXPECT_EQ(ScreenArea(0, 160, 60, 12), TextsOnBlack(0, 160, 60, 12, {{0, 160, "LEVEL 45"}}));
}

TEST_F(DialogTest, ThirteenDigitsKeepTwelve) {
  StartEditor();
  // Must come before EditorReadNumber, which returns only after the scheduled Enter.
  TypeSlowly("1234567890123\r");
  EXPECT_EQ(EditorReadNumber(160, 160), "123456789012");
  EXPECT_EQ(ScreenArea(160, 160, 108, 20), TextsOnBlack(160, 160, 108, 20, {{160, 160, "123456789012-"}}));
}
