// The VGA adapter and the BIOS video services as the programs see them:
// a 320x200 screen of palette indices, the 256-entry DAC of 6-bit
// intensities, the retrace and the video mode switch.
#pragma once
#include <cstdint>

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr uint8_t TextMode = 0x03;
constexpr uint8_t Mode13h = 0x13;

// The frame buffer at A000:0000, 64,000 bytes, row by row. Always valid;
// what is in it is shown while mode 13h is set.
uint8_t* VgaMemory();

// INT 10h functions 0Fh and 00h. Setting mode 13h opens the window (or the
// headless screen) and clears the frame buffer; setting the text mode
// closes it, so the terminal the program was started from becomes the
// text screen again.
uint8_t BiosGetVideoMode();
void BiosSetVideoMode(uint8_t mode);

// DAC ports 3C8h/3C9h and 3C7h/3C9h. Values are stored as given (not
// clamped); only the low 6 bits reach the picture.
void VgaWriteDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void VgaReadDac(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);

// Returns at the start of the next vertical retrace of mode 13h
// (70.086 Hz, on an absolute schedule) after showing the current frame.
// Host events (keys, mouse, window) and due timer ticks are delivered here.
void VgaWaitRetrace();
// Shows the current frame at once, between retraces, and delivers nothing:
// a real VGA shows its memory all the time, so a program that is about to
// be busy (a file operation) has what it drew seen meanwhile.
void VgaShowNow();
