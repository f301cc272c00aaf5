// Shared by the fuzz targets: each input becomes one data file in a private
// working directory, read by the program's own loader on a fresh headless PC.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Enters the target's working directory (made once) and resets the PC.
void FuzzBegin();
void FuzzWriteFile(const std::string& name, const uint8_t* data, size_t size);
