// Shows the artwork where the game draws it: composes the play screen, the
// title screen and the third instructions page on the headless PC with
// the game's own drawing code and saves each as a PNG.
//
//   art_preview <output folder>
#include <cmath>
#include <cstdio>
#include <string>
#include "game/play/banana.h"
#include "game/play/gadgets.h"
#include "game/play/panel.h"
#include "game/play/playergrids.h"
#include "gfx/artwork.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "host/headless/headless.h"

namespace {

// A level's worth of berries in every colour, a few rows left open.
void FillGrid() {
  for (int c = 0; c < GridColumns; c++)
    for (int r = 0; r < GridRows; r++) {
      bool open = r >= 8 || (r == 7 && c >= 5 && c <= 8) || (r == 6 && c == 12);
      LevelGrid[c][r] = {uint8_t(open ? 0 : (c + 2 * r) % 11 + 1), 0, StatusExplode, 0};
    }
}

void PlayScreen() {
  FillGrid();
  DrawPanel(12, 3, 1, 12345);
  const uint8_t slots[] = {1, 2, 4, 6, 7};
  for (int s = 1; s <= 5; s++)
    PutImage(int16_t(3 + 15 * ((s - 1) % 3)), int16_t(160 + 15 * ((s - 1) / 3)), GadgetIcons[slots[s - 1]]);
  HighlightSlot(2, 14);
  DrawBanana(150, 3, true, false);
  PutImage(166, 150, QuibPicture);
  PutImageKeyed(150, 120, BerryPicture(2, 5));  // a falling berry
  PutImage(234, 104, GadgetIcons[3]);           // a falling gadget
  PutImage(260, 150, BerryPicture(6, 7));       // a bursting berry
  PutImageKeyed(90, 138, FizzPicture);
  for (int16_t dy : {0, 2}) {  // a laser shot
    PutPixel(166, int16_t(128 + dy), 180);
    PutPixel(173, int16_t(128 + dy), 180);
  }
  LoadGamePalette();
  PaletteShow();
}

void TitleBackdrop() {
  FillBox(0, 0, 320, 200, 0);
  PutImage(2, 0, TitlePicture);
  PutImage(0, 55, TitleSidePictures[0]);
  PutImage(274, 55, TitleSidePictures[1]);
}

void TitleScreenStill() {
  TitleBackdrop();
  // The sixteen berries where the title's first pass puts them.
  for (int k = 1; k <= 16; k++) {
    double angle = k / 16.0 * 6.28;
    int x = int(std::lround(160 - 80 * std::sin(angle))), y = int(std::lround(103 + 40 * std::cos(angle)));
    PutImageKeyed(int16_t(x), int16_t(y), BerryPicture(1 + k % 3, (k + 1) / 2));
  }
  DrawText(60, 173, "P - PLAY ... H", 164);
  LoadGamePalette();
  PaletteShow();
}

void InstructionsPage3() {
  TitleBackdrop();
  FillBox(52, 52, 224, 148, 0);
  DrawSmallTextCentred(52, "QVX GADGETRY DEPARTMENT");
  const char* names[] = {"",         "STRETCHER",    "LASER",     "EXTRA LIFE", "NUCLEAR BOMB", "GRIMBOS REVENGE",
                         "MR. FIZZ", "RADIO-BANANA", "RADIO-QUIB"};
  for (int k = 1; k <= 4; k++) {
    PutImage(60, int16_t(73 + 16 * (k - 1)), GadgetIcons[k]);
    DrawSmallText(80, uint8_t(75 + 16 * (k - 1)), names[k]);
    PutImage(251, int16_t(73 + 16 * (k - 1)), GadgetIcons[k + 4]);
    DrawSmallTextRight(246, uint8_t(75 + 16 * (k - 1)), names[k + 4]);
  }
  DrawSmallTextCentred(187, "PRESS ANY KEY");
  LoadGamePalette();
  PaletteShow();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: art_preview <output folder>\n");
    return 1;
  }
  const std::string folder = argv[1];
  GfxInit(0);
  const struct {
    const char* Name;
    void (*Compose)();
  } screens[] = {{"play", PlayScreen}, {"title", TitleScreenStill}, {"instructions3", InstructionsPage3}};
  for (const auto& screen : screens) {
    screen.Compose();
    WaitRetrace();
    std::string path = folder + "/" + screen.Name + ".png";
    if (!HeadlessSaveScreen(path)) {
      std::fprintf(stderr, "art_preview: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  GfxDone();
  return 0;
}
