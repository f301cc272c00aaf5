// The kit's in-memory records: samples (WAV effects and module
// instruments) and modules with their decoded patterns.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Sample record flags (byte 13).
constexpr uint8_t SampleLoops = 0x01;
constexpr uint8_t SampleSigned = 0x02;
constexpr uint8_t SampleDelta = 0x04;

constexpr uint32_t PeriodClock = 3579364;  // rate = PeriodClock / period
constexpr int SampleRecordSize = 64;

struct Sample {
  uint8_t Flags = 0;
  uint8_t Volume = 64;  // 0..64
  uint32_t Length = 0;
  uint32_t LoopStart = 0, LoopEnd = 0;  // [start, end) when SampleLoops is set
  uint16_t Rate = 0;                    // Hz; for instruments the rate of note 49
  uint16_t Period = 0;
  std::vector<int8_t> Data;  // signed, Length bytes
};

constexpr int SongHeaderSize = 192;
constexpr int MaxInstruments = 100;
constexpr int MaxPatterns = 128;
constexpr int PatternRows = 64;
constexpr int PatternChannels = 16;
constexpr uint8_t NoVolume = 0xFF;
constexpr uint8_t NoteCut = 0xFE;
constexpr uint8_t NoteOff = 0xFF;

struct PatternEvent {
  uint8_t Note = 0;        // 1.., NoteCut, NoteOff; 0 none
  uint8_t Instrument = 0;  // 1..100; 0 none
  uint8_t Volume = NoVolume;
  uint8_t Command = 0, Param = 0;
};
using Pattern = std::array<std::array<PatternEvent, PatternChannels>, PatternRows>;

struct Module {
  uint8_t Song[SongHeaderSize] = {};
  std::unique_ptr<Sample> Instruments[MaxInstruments + 1];  // 1..100, slot 0 unused
  std::unique_ptr<Pattern> Patterns[MaxPatterns];           // by pattern number
};

// Song header fields.
constexpr int SongOrderCount = 36;
constexpr int SongVoiceCount = 42;
constexpr int SongGlobalVolume = 44;
constexpr int SongAmplification = 45;
constexpr int SongSpeed = 46;
constexpr int SongTempo = 47;
constexpr int SongPans = 48;
constexpr int SongOrders = 64;

inline uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
