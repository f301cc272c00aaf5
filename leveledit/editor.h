// The level editor: its state, its screen and the operations its keys and
// the mouse drive.
#pragma once
#include <cstdint>
#include <string>

#include "levels/levelfile.h"

// Editor state (editor.cpp); the grids are zero at start.
extern Grid EditGrid;               // the level being edited
extern Grid EditClipboard;          // copy-and-paste store, never saved
extern uint8_t CurrentLevel;        // shown, saved by S, replaced by L
extern uint8_t FirstEditableLevel;  // 21, or 1 with the switch
extern uint8_t SelectedKind;        // 0..11, written by a left click
extern uint8_t SelectedStatus;      // 0..3, written by every click
extern uint8_t SelectedHits;        // 1..19, written by every click

// editor_state.cpp. Everything above, the mouse and the drawing module as
// the program is loaded, and the digest of it all.
class StateDigest;
void EditorStateReset();
void EditorStateDigest(StateDigest& digest);
// What a demo of the editor digests and holds: the state above, the level
// file, and the game's settings and hall of fame beside it, as the game's
// demos hold them. The editor and its demo recorder call it before DemoStart.
void EditorDemoSetUp();

// editor.cpp. The whole program: start-up, then main-loop passes until
// Escape (or the window's close button) ends it with exit code 0.
int EditorMain(int argc, char** argv);
// The start-up steps, from the switch test to the first screen.
void EditorStartUp(int argc, char** argv);
// One pass of the main loop: retrace, at most one key, the mouse step.
void EditorMainLoopPass();
// Waits for the next key and gives it upper-cased; an extended key (0 and
// its scan code) is taken whole and gives 0, so it matches no command.
uint8_t EditorReadKey();
// Acts on one upper-cased key by the key table (without the panel redraw).
void EditorKey(uint8_t key);
// The message word at (60, 160) while 'operation' runs: shown at once, kept
// up until the next frame has begun, then cleared.
void EditorShowWord(const char* word, void (*operation)());

// panel.cpp. The left panel with the selections, the key help and the
// level number; all 180 cells of EditGrid, with the pointer hidden.
void EditorStatusPanel(uint8_t kind, uint8_t status, uint8_t hits, uint8_t level);
void EditorDrawGrid();

// cells.cpp. One pass's mouse work: read-out under the pointer, painting
// while a button is held.
void EditorMouseStep();
// The read-out line for one cell.
void EditorCellInfo(uint8_t column, uint8_t row);
void CopyToClipboard();
void ClearClipboard();
void PasteClipboard();

// dialog.cpp. Key L: asks for a level number and loads it.
void EditorLoadDialog();
// The typed text, at most 12 letters, digits and spaces, ended by Enter.
std::string EditorReadNumber(int16_t x, uint8_t y);

// files.cpp. Level n of BRAMBO.DAT into EditGrid (ends the program when the
// file is missing) and EditGrid into level n (false when the file could not
// be written; it is then as it was).
void EditorLoadLevel(uint8_t n);
bool EditorSaveLevel(uint8_t n);
