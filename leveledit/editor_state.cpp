// The editor's state in one list: as loaded, and its digest.
#include <cstring>

#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/mouse.h"
#include "leveledit/editor.h"
#include "pc/demo.h"
#include "pc/digest.h"

// Covers the same state as EditorStateDigest, so a new variable belongs in both.
void EditorStateReset() {
  std::memset(EditGrid, 0, sizeof EditGrid);
  std::memset(EditClipboard, 0, sizeof EditClipboard);
  // These zeros are not the editor's starting selection: EditorStartUp later sets level 21 and
  // kind, status and hits 1.
  CurrentLevel = FirstEditableLevel = SelectedKind = SelectedStatus = SelectedHits = 0;
  MouseStateReset();
  GfxStateReset();
  std::memset(GamePalette, 0, sizeof GamePalette);
  SmallFontNarrowOne = false;
}

// The mouse and drawing modules add their own state; the palette and the font switch are added
// here, as they are cleared by hand in the reset.
void EditorStateDigest(StateDigest& digest) {
  digest.Add(EditGrid, EditClipboard, CurrentLevel, FirstEditableLevel, SelectedKind, SelectedStatus, SelectedHits);
  MouseStateDigest(digest);
  GfxStateDigest(digest);
  digest.Add(GamePalette, SmallFontNarrowOne);
}

void EditorDemoSetUp() {
  DemoDigestProgramState = EditorStateDigest;
  DemoSettingsFile = "BRAMBO.INI";
}
