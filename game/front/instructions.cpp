/*
 * Shows three help pages in turn inside the central box, each waiting for its own key press. The
 * first two are tables of text lines with their heights, drawn centred; the third is laid out by
 * arithmetic from the gadget icons and names. The box is blacked before each page and once more at
 * the end, so no page shows through the next or stays behind.
 */
#include "game/front/front.h"
#include "gfx/artwork.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/timer.h"
#include "pc/bioskeys.h"

struct TextLine {
  uint8_t Y;
  const char* Text;
};

static const TextLine MissionPage[] = {
    {52, "  YOUR MISSION - USE YOUR WEAPONRY TO"},     {64, "LIBERATE THE BERRIES FROM THEIR COMA."},
    {76, "MAKE USE OF THE ANGULAR ARCHITECTURE,"},     {88, "AND FLEXIBILITY OF YOUR BANANA, TO HELP"},
    {100, "EVERY LAST BERRY ON EACH LEVEL, THAT"},     {112, "CAN BE LIBERATED. LOOK OUT FOR GADGETS"},
    {124, "WHICH THE QVX EXPERTS HAVE SENT OUT TO"},   {136, "YOU TO HELP YOU ON YOUR MISSION. MOST"},
    {148, "ARE GOOD, BUT SOME ARE SENT FROM GRIMBO."}, {160, "TRY TO CATCH FALLING BERRIES, AS THEY"},
    {172, "PLUMMET IN THEIR NEWLY LIBERATED STATE."},
};

static const TextLine ControlsPage[] = {
    {52, "CONTROLS"},
    {76, "MOUSE - MOVE BANANA"},
    {88, "LEFT BUTTON - LAUNCH QUIB, USE GADGET"},
    {100, "RIGHT BUTTON - SPEED UP ACTION"},
    {124, "UP-DOWN ARROWS - BEND THE BANANA"},
    {136, "LEFT-RIGHT ARROWS - SELECT GADGET"},
    {160, "ESCAPE - GIVE UP"},
};

// Kinds 1 to 4 on the left, names starting at x 80; kinds 5 to 8 on the
// right, names ending at x 246.
static const char* const GadgetNames[9] = {"",           "STRETCHER",    "LASER",
                                           "EXTRA LIFE", "NUCLEAR BOMB", "GRIMBOS REVENGE",
                                           "MR. FIZZ",   "RADIO-BANANA", "RADIO-QUIB"};

// N is deduced from the array, so a line can be added to a page without a count to keep in step.
template <size_t N>
static void DrawCentredLines(const TextLine (&lines)[N]) {
  for (const TextLine& line : lines) DrawSmallTextCentred(line.Y, line.Text);
}

static void DrawGadgetPage() {
  DrawSmallTextCentred(52, "QVX GADGETRY DEPARTMENT");
  for (int kind = 1; kind <= 8; ++kind) {
    // Kind 6 gives row (6 - 1) % 4 = 1, so its icon stands at y 89 and its name at y 91, level
    // with kind 2 on the left.
    const int row = (kind - 1) % 4;
    const int16_t iconY = int16_t(73 + 16 * row);
    const uint8_t nameY = uint8_t(75 + 16 * row);
    if (kind <= 4) {
      PutImage(60, iconY, GadgetIcons[kind]);
      DrawSmallText(80, nameY, GadgetNames[kind]);
    } else {
      PutImage(251, iconY, GadgetIcons[kind]);
      DrawSmallTextRight(246, nameY, GadgetNames[kind]);
    }
  }
}

static void WaitForPageKey() {
  // Keys typed before the page was up are dropped, so that one press cannot skip a page unread.
  FlushKeys();
  while (!BiosKeyWaiting()) {
  }
  FlushKeys();
}

void InstructionsScreen() {
  StartSoundTimer();
  // Escape counts as any other key here: there is no way out before page 3, and so none past
  // StopSoundTimer.
  for (int page = 1; page <= 3; ++page) {
    FillBox(52, 52, 224, 148, 0);
    if (page == 1) DrawCentredLines(MissionPage);
    if (page == 2) DrawCentredLines(ControlsPage);
    if (page == 3) DrawGadgetPage();
    DrawSmallTextCentred(187, "PRESS ANY KEY");
    WaitForPageKey();
  }
  FillBox(52, 52, 224, 148, 0);
  StopSoundTimer();
}
