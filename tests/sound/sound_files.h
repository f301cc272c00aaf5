// Small sound files made on the spot, and a fixture that leaves the kit
// and the sound layer stopped after each test.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/sound/levels.h"
#include "tests/support/test_support.h"

std::vector<uint8_t> WavBytes(uint32_t rate, const std::vector<uint8_t>& data, uint16_t channels = 1,
                              uint16_t bits = 8);
void WriteSoundCfg(uint8_t cardType, uint16_t rate = 44100);

// A DSM file chunk by chunk.
struct DsmBuilder {
  std::vector<uint8_t> Body;  // the chunks after "DSMF"
  void Chunk(const char* id, const std::vector<uint8_t>& data);
  void Song(uint16_t orders, const std::vector<uint8_t>& orderList, uint16_t voices, uint8_t amplification,
            uint8_t speed = 6, uint8_t tempo = 125, uint8_t globalVolume = 64);
  // An instrument of 'data' (stored signed) at 'rate'; loops over all of it when 'loop'.
  void Instrument(const std::vector<uint8_t>& data, uint16_t rate, uint8_t volume = 64, bool loop = true,
                  uint8_t flags = 0x02);
  // A pattern from rows of raw event bytes (each row's 0 is added).
  void Pattern(const std::vector<std::vector<uint8_t>>& rows);
  std::vector<uint8_t> File() const;
};

// The level of the captured stereo output between two times.
Level CapturedLevel(double fromSeconds, double toSeconds);

class SoundTest : public HeadlessTest {
 protected:
  void TearDown() override;
};
