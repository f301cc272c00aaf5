/*
 * Types command keys and checks the selection, the panel pixels and the message field after each
 * pass. The cycle tests start from the editor's initial value of 1 and go once round. The message
 * test also watches every presented frame, because a word is drawn and cleared within one pass and
 * cannot be seen afterwards. The last test feeds raw scan codes instead of characters.
 */
#include <functional>

#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "host/headless/headless.h"
#include "leveledit/editor.h"
#include "pc/dos.h"
#include "pc/vga.h"
#include "tests/editor/editor_fixture.h"

using KeysTest = EditorTest;

static std::vector<uint8_t> SelectedKindPicture() { return ScreenArea(20, 20, 13, 13); }

// From the start value: kinds 2 to 11, then no picture, then 1 again.
TEST_F(KeysTest, KindCycleWithThePanelPicture) {
  StartEditor();
  for (int press = 1; press <= 12; ++press) {
    HeadlessType("1");
    EditorMainLoopPass();
    // Press 10 gives kind 11, press 11 gives 0 and press 12 gives 1 again.
    const int kind = (1 + press) % 12;
    EXPECT_EQ(SelectedKind, kind) << press;
    if (kind == 0) {
      EXPECT_EQ(SelectedKindPicture(), std::vector<uint8_t>(169, 0));
    } else {
      // Pictures are offset by one column: kind 1 uses column 2, and kind 11 wraps to column 1.
      const Image* picture = BerryPicture(1, kind % 11 + 1);
      EXPECT_EQ(SelectedKindPicture(), std::vector<uint8_t>(ImagePixels(picture), ImagePixels(picture) + 169)) << press;
    }
  }
}

TEST_F(KeysTest, StatusCycleWithItsWord) {
  StartEditor();
  const char* const words[] = {"2.PERM", "2.EXPLODE", "2.DEC-EXP", "2.INC-EXP"};
  for (int press = 1; press <= 4; ++press) {
    HeadlessType("2");
    EditorMainLoopPass();
    const int status = (1 + press) % 4;
    EXPECT_EQ(SelectedStatus, status);
    EXPECT_EQ(ScreenArea(0, 40, 65, 15), TextsOnBlack(0, 40, 65, 15, {{0, 40, words[status]}})) << press;
  }
}

// 19 is the top; the next press gives 1, never 0.
TEST_F(KeysTest, HitsCycle) {
  StartEditor();
  for (int press = 1; press <= 19; ++press) {
    HeadlessType("3");
    EditorMainLoopPass();
    const int hits = press == 19 ? 1 : press + 1;
    EXPECT_EQ(SelectedHits, hits);
    // Going from 19 back to 1 shortens the text, so these two presses also show that no old digit
    // stays behind.
    if (press >= 18) {
      EXPECT_EQ(ScreenArea(0, 55, 65, 15), TextsOnBlack(0, 55, 65, 15, {{0, 55, "3.HITS-" + std::to_string(hits)}}));
    }
  }
}

static bool ClipboardIsEmpty() {
  for (const auto& column : EditClipboard)
    for (const BerryCell& cell : column)
      if (cell.Kind != 0 || cell.Status != 0 || cell.Hits != 0) return false;
  return true;
}

// Each word reaches the screen (a shown frame) before its operation has
// done its work, stays up until a new frame has begun, and is gone
// afterwards.
TEST_F(KeysTest, MessagesAreShownWhileTheirOperationRuns) {
  const std::vector<uint8_t> file = ReadFileBytes(LevelFileName);
  // Done tells whether the operation's effect is visible. The order matters: the paste case needs
  // the clipboard left empty by the case before it, since pasting a copy of level 21 over level 21
  // would change nothing.
  const struct {
    const char* Keys;
    const char* Word;
    std::function<bool()> Done;
  } cases[] = {
      {"C", "COPYING", [] { return !ClipboardIsEmpty(); }},
      {"X", "EMPTYING", [] { return ClipboardIsEmpty(); }},
      {"P", "PASTING", [] { return !GridIsFixtureLevel(21); }},
      {"S", "SAVING", [&file] { return ReadFileBytes(LevelFileName) != file; }},
      {"L", "LOADING", [] { return GridIsFixtureLevel(30); }},
  };
  for (const auto& c : cases) {
    HeadlessReset();
    WriteFileBytes(LevelFileName, file);
    StartEditor();
    // Done must be false before the key: an already empty clipboard would look emptied at once,
    // and an unchanged grid would save the same bytes.
    if (c.Word == std::string("EMPTYING")) CopyToClipboard();
    if (c.Word == std::string("SAVING")) EditGrid[0][0].Kind ^= 1;
    const std::vector<uint8_t> word = TextsOnBlack(60, 160, 259, 14, {{60, 160, c.Word}});
    bool shownEarly = false;
    uint64_t shownAt = 0, goneAt = 0;
    HeadlessOnPresent([&](const uint8_t* frame) {
      std::vector<uint8_t> area;
      for (int y = 160; y < 174; ++y)
        area.insert(area.end(), frame + y * ScreenWidth + 60, frame + y * ScreenWidth + 319);
      if (area == word && shownAt == 0) {
        // One is added so that 0 can mean "not seen yet", even at retrace 0. A word that never
        // goes leaves goneAt at 0 and fails the comparison with shownAt + 1.
        shownAt = HeadlessRetraces() + 1;
        shownEarly = !c.Done();
      } else if (area != word && shownAt != 0 && goneAt == 0) {
        goneAt = HeadlessRetraces() + 1;
      }
    });
    HeadlessType(c.Keys);
    // The entry is scheduled now because the load waits for it inside the next pass.
    if (c.Word == std::string("LOADING")) TypeSlowly("30\r");
    EditorMainLoopPass();
    WaitRetrace();
    EXPECT_TRUE(c.Done()) << c.Word;
    EXPECT_TRUE(shownEarly) << c.Word;
    EXPECT_GE(goneAt, shownAt + 1) << c.Word;
    EXPECT_EQ(ScreenArea(60, 160, 259, 14), std::vector<uint8_t>(259 * 14, 0)) << c.Word;
  }
}

// An extended key comes as 0 and its scan code; Down (50h, "P") and
// Delete (53h, "S") must not paste or save.
TEST_F(KeysTest, ExtendedKeysAreNoCommands) {
  const std::vector<uint8_t> before = ReadFileBytes(LevelFileName);
  StartEditor();
  HeadlessKeyDown(0x50);
  HeadlessKeyUp(0x50);
  HeadlessKeyDown(0x53);
  HeadlessKeyUp(0x53);
  // Two keys of two bytes each need up to four passes. The clipboard is empty here, so a stray
  // paste would clear the grid and be noticed.
  Passes(4);
  EXPECT_TRUE(GridIsFixtureLevel(21));
  EXPECT_EQ(ReadFileBytes(LevelFileName), before);
}
