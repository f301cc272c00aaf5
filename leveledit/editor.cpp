#include "leveledit/editor.h"

#include <cstring>

#include "gfx/artwork.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/mouse.h"
#include "pc/bioskeys.h"
#include "pc/dos.h"
#include "pc/level_set.h"
#include "pc/mousedrv.h"
#include "pc/vga.h"
#include "shell/window.h"

Grid EditGrid;
Grid EditClipboard;
uint8_t CurrentLevel;
uint8_t FirstEditableLevel;
uint8_t SelectedKind;
uint8_t SelectedStatus;
uint8_t SelectedHits;

constexpr uint8_t EscapeKey = 27;
static bool SaveFailed;  // the message field says so, until the next key

// Escape, the window's close button, a termination or a hang-up: nothing
// is saved, nothing asked.
[[noreturn]] static void EditorQuit() {
  GfxDone();
  DosExit(0);
}

void EditorStartUp(int argc, char** argv) {
  DosTakeSignalsAsBreak();
  SmallFontNarrowOne = true;
  // Only the shipped levels keep their first twenty from the editor.
  FirstEditableLevel = CurrentLevelSet.Name == ShippedSetName ? 21 : 1;
  if (argc > 1 && std::strcmp(argv[1], "/PLUNK") == 0) FirstEditableLevel = 1;
  // In a window the pointer follows the desktop pointer instead of being captured.
  MouseDriverSetAbsolute(true);
  MouseInit();
  WindowSetTitle("Shooting Bramboberry Level Editor");
  const Image* icon = BerryPicture(1, 4);
  WindowSetIcon(ImagePixels(icon), ImageWidth(icon), ImageHeight(icon), StoredPalette, 4);
  GfxInit(0);
  DosSetVector(0x23, EditorQuit);
  MouseMoveTo(150, 50);
  MouseXRange(110, 639);
  MouseYRange(0, 180);
  CurrentLevel = 21;
  LoadGamePalette();
  PaletteShow();
  SelectedKind = 1;
  SelectedStatus = 1;
  SelectedHits = 1;
  SaveFailed = false;
  EditorLoadLevel(CurrentLevel);
  DrawSmallText(150, 184, "SHOOTING BRAMBOBERRY LEVEL EDITOR");
  EditorStatusPanel(SelectedKind, SelectedStatus, SelectedHits, CurrentLevel);
  EditorDrawGrid();
  MouseShow();
  FlushKeys();
}

uint8_t EditorReadKey() {
  const uint8_t key = BiosReadKey();
  if (key == 0) {
    BiosReadKey();  // the scan code: an arrow must not arrive as a letter command
    return 0;
  }
  return key >= 'a' && key <= 'z' ? uint8_t(key - 'a' + 'A') : key;
}

void EditorShowWord(const char* word, void (*operation)()) {
  DrawSmallText(60, 160, word);
  VgaShowNow();
  operation();
  WaitRetrace();
  FillBox(60, 160, 259, 14, 0);
}

static void EditorMessage(const char* word, void (*operation)()) {
  MouseHide();
  EditorShowWord(word, operation);
  MouseShow();
  EditorDrawGrid();
}

static void SaveCurrentLevel() { SaveFailed = !EditorSaveLevel(CurrentLevel); }

void EditorKey(uint8_t key) {
  if (SaveFailed) {
    SaveFailed = false;
    MouseHide();
    FillBox(60, 160, 259, 14, 0);
    MouseShow();
  }
  switch (key) {
    case EscapeKey: EditorQuit();
    case '1':
      if (++SelectedKind == 12) SelectedKind = 0;
      break;
    case '2':
      if (++SelectedStatus == 4) SelectedStatus = 0;
      break;
    case '3':
      if (++SelectedHits == 20) SelectedHits = 1;
      break;
    case 'C': EditorMessage("COPYING", CopyToClipboard); break;
    case 'X': EditorMessage("EMPTYING", ClearClipboard); break;
    case 'P': EditorMessage("PASTING", PasteClipboard); break;
    case 'S': EditorMessage("SAVING", SaveCurrentLevel); break;
    case 'L': EditorLoadDialog(); break;
    default: break;
  }
}

void EditorMainLoopPass() {
  WaitRetrace();
  if (BiosKeyWaiting()) {
    EditorKey(EditorReadKey());
    EditorStatusPanel(SelectedKind, SelectedStatus, SelectedHits, CurrentLevel);
    if (SaveFailed) {
      MouseHide();
      DrawSmallText(60, 160, "SAVE FAILED");  // over the panel's edge, as every message
      MouseShow();
    }
  }
  EditorMouseStep();
}

int EditorMain(int argc, char** argv) {
  EditorStartUp(argc, argv);
  for (;;) EditorMainLoopPass();
}
