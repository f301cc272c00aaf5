// Reading a kit file, from a file offset on, with the kit's error codes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Code 2, no room on the card, cannot happen: samples live in our memory.
constexpr uint8_t ErrorNoMemory = 1;
constexpr uint8_t ErrorNotFound = 3;
constexpr uint8_t ErrorFormat = 4;
constexpr uint8_t ErrorDamaged = 5;

// The bytes from 'offset' to the end of the file, but no more than
// 'limit' of them; 0 or the error code. Only a regular file is read.
uint8_t ReadFileFrom(const std::string& name, uint32_t offset, size_t limit, std::vector<uint8_t>& bytes);

// Signed sample data from the stored form: differences summed, unsigned
// bytes moved to signed.
void DecodeSampleData(const uint8_t* stored, uint32_t length, uint8_t flags, std::vector<int8_t>& data);
