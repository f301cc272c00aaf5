// The banana: the player's bat along the bottom of the play field.
#pragma once
#include <cstdint>

#include "gfx/image.h"

extern int16_t BananaX;      // left edge of the picture, top edge at y 180
extern int16_t BananaPrevX;  // where it was drawn in the previous frame
extern uint8_t BananaBend;   // 1 flattest .. 5 most curved
extern bool BananaStretched;
extern bool BananaLaserLook;
extern bool ControlsMirrored;
extern uint8_t BananaBounce;  // extra bend shown after a rebound

// Level start: pointer to (400, 80), range 120..557, banana under it.
void PlaceBanana();
// Every frame after MouseRead: the banana's x from the pointer, with the
// selected gadget used (left button held) before the 8-pixel limit.
void BananaFromMouse(uint8_t player);
void EraseBanana(int16_t x, bool stretched);
// The picture of this look (0 normal, 1 stretched, 2 laser) and bend 1..5
// under the rules in force: the catching ones from rules 2 on. Drawn by
// DrawBanana.
const Image* BananaPictureInForce(int look, int bend);
void DrawBanana(int16_t x, uint8_t bend, bool laserLook, bool stretched);
// The looks of the STRETCHER selection; both keep the pointer in step.
void StretchBanana();
void UnstretchBanana();
// GRIMBOS REVENGE: the mouse steers the other way from now on.
void MirrorControls();
