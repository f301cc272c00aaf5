// The level sets, L on the title: a screen of ours in the central box,
// in the small font like the controls, listing the shipped levels and the
// sets of levels/ with their level counts. Up and Down choose a set, Enter
// plays it, Escape goes back. It stands over the title as the pause does,
// outside the game and its demo: the title goes on exactly as it was, and
// a set chosen starts the run over on it (GameMain).
#include <strings.h>

#include <vector>

#include "game/front/front.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "pc/demo.h"
#include "pc/level_set.h"

namespace {

constexpr int VisibleLines = 10;
constexpr int NameCharacters = 22;
constexpr int16_t Left = 62, CountRight = 270;
constexpr uint8_t HeadingY = 56, Top = 74, Spacing = 10, ProblemY = 176, HintY = 186;
constexpr uint8_t EnterChar = 13, EscapeChar = 27, UpScanCode = 0x48, DownScanCode = 0x50;

// Kept out of the game's digest, as the screen is kept out of the game:
// the run never goes on once a set is chosen, it starts over.
std::vector<LevelSetEntry> Listing;
int Selected, First;
std::string Chosen;
// Why Enter did not play the selected set, until the selection moves.
std::string Notice;

void Open() {
  Listing = LevelSetListing();
  Selected = 0;
  Notice.clear();
  for (size_t i = 0; i < Listing.size(); ++i)
    if (strcasecmp(Listing[i].Set.Name.c_str(), CurrentLevelSet.Name.c_str()) == 0) Selected = int(i);
  First = Selected < VisibleLines ? 0 : Selected - VisibleLines + 1;
}

std::string CountText(const LevelSetEntry& entry) {
  if (!entry.Problem.empty()) return "UNUSABLE";
  return std::to_string(entry.Set.Levels) + (entry.Set.Levels == 1 ? " LEVEL" : " LEVELS");
}

int16_t BigTextWidth(const std::string& text) {
  int width = 0;
  for (char ch : text) width += 2 * BigFont[BigGlyphIndex(ch)][0] + 2;
  return int16_t(width);
}

void Paint(uint8_t frame[64000]) {
  uint8_t* const screen = GfxSwapTarget(frame);
  FillBox(52, 52, 224, 148, 0);
  DrawText(int16_t(160 - BigTextWidth("LEVELS") / 2), HeadingY, "LEVELS", 68);
  for (int line = 0; line < VisibleLines && First + line < int(Listing.size()); ++line) {
    const LevelSetEntry& entry = Listing[size_t(First + line)];
    const uint8_t y = uint8_t(Top + Spacing * line);
    if (First + line == Selected) FillBox(56, int16_t(y + 3), 3, 5, 68);
    std::string name = entry.Set.Name;
    if (name.size() > NameCharacters) name = name.substr(0, NameCharacters - 2) + "..";
    DrawSmallText(Left, y, name);
    DrawSmallTextRight(CountRight, y, CountText(entry));
  }
  DrawSmallTextCentred(ProblemY, Notice.empty() ? Listing[size_t(Selected)].Problem : Notice);
  DrawSmallTextCentred(HintY, "ENTER - PLAY, ESCAPE - BACK");
  GfxSwapTarget(screen);
}

bool Key(uint8_t scanCode, uint8_t character) {
  const int count = int(Listing.size());
  if (character == EscapeChar) return false;
  if (character == EnterChar) {
    const LevelSetEntry& entry = Listing[size_t(Selected)];
    if (!entry.Problem.empty()) return true;
    if (strcasecmp(entry.Set.Name.c_str(), CurrentLevelSet.Name.c_str()) == 0) return false;
    // The demo being recorded holds one run, on one set, from its start.
    if (DemoRecordingToFile()) {
      Notice = "NOT WHILE A DEMO IS RECORDED";
      return true;
    }
    Chosen = entry.Set.Name;
    return false;
  }
  Notice.clear();
  if (character == 0 && scanCode == UpScanCode) Selected = (Selected + count - 1) % count;
  if (character == 0 && scanCode == DownScanCode) Selected = (Selected + 1) % count;
  if (Selected < First) First = Selected;
  if (Selected >= First + VisibleLines) First = Selected - VisibleLines + 1;
  return true;
}

}  // namespace

const AsideScreen LevelSetScreen{Open, Paint, Key};

const std::string& LevelSetChosen() { return Chosen; }

void LevelSetScreenStateReset() {
  Listing.clear();
  Selected = First = 0;
  Chosen.clear();
  Notice.clear();
}
