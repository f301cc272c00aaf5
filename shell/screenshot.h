// Writes an indexed picture (a 320x200 frame, a contact sheet) with its DAC
// (6-bit values) as a PNG.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Pixels of colour 'transparent' (0..255; -1 for none) are see-through.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height, const uint8_t dac[768],
                     int transparent = -1);

// The same into 'file', which it closes.
bool WritePngInto(std::FILE* file, const uint8_t* pixels, int width, int height, const uint8_t dac[768],
                  int transparent = -1);
