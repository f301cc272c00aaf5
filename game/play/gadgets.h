// Gadgets: the inventory on the panel, catching, selecting and using them,
// the laser shot, the fizz, and the keys of play.
#pragma once
#include <cstdint>

extern uint8_t GadgetCount;          // filled slots
extern uint8_t SelectedSlot;         // 0 = none
extern int16_t IconColumn, IconRow;  // offsets of the next new icon
extern bool LaserActive;
extern int16_t LaserX;
extern uint8_t LaserY;
extern bool FizzActive;
extern int16_t FizzX;
extern uint8_t FizzY;
extern uint8_t KeyRepeat;

void CatchGadget(uint8_t player, uint8_t kind);
// Draws an inventory icon at the cursor and moves the cursor on.
void DrawInventoryIcon(uint8_t kind);
void SelectSlot(uint8_t player, uint8_t oldSlot, uint8_t newSlot);
void HighlightSlot(uint8_t slot, uint8_t colour);
// Every frame while the left button is held.
void UseGadget(uint8_t player);
void MoveLaser();
void MoveFizz();
void FizzBlast();
// The keyboard step of a frame: cheats, Escape, arrows, buffer emptied.
void PlayKeys(uint8_t player);
