#include "leveledit/editor.h"

void EditorLoadLevel(uint8_t n) { ReadLevel(n, EditGrid); }

// A save that fails leaves BRAMBO.DAT as it was; the editor tells nobody.
void EditorSaveLevel(uint8_t n) { SaveLevel(n, EditGrid); }
