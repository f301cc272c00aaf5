// The VGA graphics module of both programs: mode switch, palette, retrace,
// pixels, lines, boxes and pictures, all on the screen.
#pragma once
#include <cstdint>
#include "gfx/image.h"

class StateDigest;

void GfxInit(uint8_t pageCount);
void GfxDone();
void WaitRetrace();
void SetRGB(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void ReadRGB(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);

// Unclipped: callers keep every pixel on the screen.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
void FillBox(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t colour);
void HLine(int16_t x, int16_t y, int16_t length, uint8_t colour);
void PutPixel(int16_t x, int16_t y, uint8_t colour);
uint8_t GetPixel(int16_t x, int16_t y);

// Clipped to the screen; (x, y) is the picture's top-left corner.
void PutImage(int16_t x, int16_t y, const Image* image);
void PutImageKeyed(int16_t x, int16_t y, const Image* image);  // colour 0 transparent
void GetImage(int16_t x, int16_t y, int16_t width, int16_t height, Image* image);

// Points the drawing at 'target' (a 320x200 frame of our own) and returns
// where it pointed before, to be put back at once: the paused picture is
// drawn over a copy of the shown frame, never into the program's screen.
uint8_t* GfxSwapTarget(uint8_t* target);

// Power-on state of the drawing module (no pages, drawing on the screen),
// and its digest. Called by the programs' state lists.
void GfxStateReset();
void GfxStateDigest(StateDigest& digest);
