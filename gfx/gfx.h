// The VGA graphics module of both programs: mode switch, palette, retrace,
// pixels, lines, boxes and pictures, all on the screen.
#pragma once
#include <cstdint>
#include "gfx/image.h"

class StateDigest;

// Start-up of both programs: keeps the video mode it finds, allocates up to
// five off-screen pages (the programs ask for none), sets mode 13h and has
// DosExit call GfxDone.
void GfxInit(uint8_t pageCount);
// Frees the pages and sets the video mode GfxInit found: the programs'
// orderly exits, and DosExit for every other.
void GfxDone();
// Shows the frame and waits for the next vertical retrace (VgaWaitRetrace):
// the programs' one frame clock.
void WaitRetrace();
// Writes and reads one DAC entry of 6-bit values: the palette module, the
// play screen's colour cycling.
void SetRGB(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void ReadRGB(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);

// Unclipped: callers keep every pixel on the screen (a byte that would fall
// outside the frame buffer is dropped).
// A line from (x1, y1) to (x2, y2), its last pixel left out: the play
// screen's border.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour);
// A filled rectangle of width x height from (x, y): every screen's clearing.
void FillBox(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t colour);
// A row of 'length' pixels from (x, y) to the right.
void HLine(int16_t x, int16_t y, int16_t length, uint8_t colour);
// One pixel, set and read (0 outside the frame buffer).
void PutPixel(int16_t x, int16_t y, uint8_t colour);
uint8_t GetPixel(int16_t x, int16_t y);

// Clipped to the screen; (x, y) is the picture's top-left corner.
// Draws every pixel of the picture: berries, the panel, the editor's grid.
void PutImage(int16_t x, int16_t y, const Image* image);
// Draws the picture's pixels but those of colour 0: falling berries, the
// fizz, the title's sprites.
void PutImageKeyed(int16_t x, int16_t y, const Image* image);
// Copies width x height screen pixels from (x, y) into 'image' (its header
// set, the pixels off the screen left as they were): the panel's score and
// lives strips.
void GetImage(int16_t x, int16_t y, int16_t width, int16_t height, Image* image);

// Points the drawing at 'target' (a 320x200 frame of our own) and returns
// where it pointed before, to be put back at once: the paused picture is
// drawn over a copy of the shown frame, never into the program's screen.
uint8_t* GfxSwapTarget(uint8_t* target);

// Power-on state of the drawing module (no pages, drawing on the screen),
// and its digest. Called by the programs' state lists.
void GfxStateReset();
void GfxStateDigest(StateDigest& digest);
