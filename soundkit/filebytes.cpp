/*
 * Loads part of a file into memory and turns stored sample bytes into signed ones. A file that
 * cannot be opened gives ErrorNotFound; a failed seek or short read gives ErrorDamaged.
 */
#include "soundkit/filebytes.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "pc/dos.h"
#include "soundkit/records.h"

uint8_t ReadFileFrom(const std::string& name, uint32_t offset, size_t limit, std::vector<uint8_t>& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(DosOpenRead(name), std::fclose);
  if (!file) return ErrorNotFound;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return ErrorDamaged;
  // An offset at or past the end gives an empty result and 0, not an error.
  const long size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), long(offset), SEEK_SET) != 0) return ErrorDamaged;
  // Measured first: what the format cannot use is never read.
  bytes.assign(size > long(offset) ? std::min(size_t(size - long(offset)), limit) : 0, 0);
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return ErrorDamaged;
  return 0;
}

void DecodeSampleData(const uint8_t* stored, uint32_t length, uint8_t flags, std::vector<int8_t>& data) {
  data.resize(length);
  uint8_t previous = 0;
  for (uint32_t i = 0; i < length; i++) {
    uint8_t byte = stored[i];
    // Sums wrap modulo 256: stored 5, 3, 254 become 5, 8, 6.
    if (flags & SampleDelta) byte = previous = uint8_t(previous + byte);
    // Unsigned silence, 0x80, becomes 0 and 0xFF becomes 127.
    if (!(flags & SampleSigned)) byte ^= 0x80;
    data[i] = int8_t(byte);
  }
}
