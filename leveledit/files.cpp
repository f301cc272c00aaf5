#include "leveledit/editor.h"

void EditorLoadLevel(uint8_t n) { ReadLevel(n, EditGrid); }

// A save that fails leaves BRAMBO.DAT as it was and the grid as edited.
bool EditorSaveLevel(uint8_t n) { return SaveLevel(n, EditGrid); }
