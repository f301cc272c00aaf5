// The module loader: RIFF "DSMF" with SONG, INST and PATT chunks.
#include <algorithm>
#include <cstring>
#include <new>

#include "soundkit/filebytes.h"
#include "soundkit/kit.h"
#include "soundkit/records.h"
#include "soundkit/soundkit.h"

namespace {

// A bounds-checked view of the file; every overrun is a damaged file.
struct Reader {
  const uint8_t* Data;
  size_t Size;
  size_t Pos = 0;
  bool Has(size_t n) const { return Size - Pos >= n; }
};

}  // namespace

// A module holds at most 100 instruments and 128 patterns (of at most 64
// KiB each); with samples of up to 64 KiB, as the kit's card took them, it
// stays under 15 MiB. Nothing past 16 MiB is read: a module that would
// need it counts as damaged.
constexpr size_t ModuleReadLimit = 16u << 20;

static Sample ParseSampleRecord(const uint8_t* r) {
  Sample s;
  s.Flags = r[13];
  s.Volume = std::min<uint8_t>(r[15], 64);
  s.Length = Le32(r + 16);
  s.LoopStart = Le32(r + 20);
  s.LoopEnd = std::min(Le32(r + 24), s.Length);
  s.Rate = Le16(r + 32);
  s.Period = Le16(r + 34);
  if (s.LoopStart >= s.LoopEnd) s.Flags &= uint8_t(~SampleLoops);
  return s;
}

static bool ReadInstrument(const uint8_t* chunk, uint32_t length, Module& module, int& count) {
  if (length < SampleRecordSize) return false;
  Sample record = ParseSampleRecord(chunk);
  if (record.Length > length - SampleRecordSize) return false;
  if (count >= MaxInstruments) return true;  // slots full: the rest are left out
  auto sample = std::make_unique<Sample>(record);
  if (!sample->Period && sample->Rate) sample->Period = uint16_t(std::min<uint32_t>(65535, PeriodClock / sample->Rate));
  DecodeSampleData(chunk + SampleRecordSize, record.Length, record.Flags, sample->Data);
  module.Instruments[++count] = std::move(sample);
  return true;
}

// Rows of channel events; a row ends with a 0 byte. Data that stops
// early leaves the remaining rows empty.
static void DecodePattern(const uint8_t* data, size_t size, Pattern& pattern) {
  size_t pos = 0;
  for (int row = 0; row < PatternRows && pos < size; row++) {
    while (pos < size) {
      uint8_t head = data[pos++];
      if (head == 0) break;
      size_t need = (head & 0x80 ? 1 : 0) + (head & 0x40 ? 1 : 0) + (head & 0x20 ? 1 : 0) + (head & 0x10 ? 2 : 0);
      if (size - pos < need) return;
      PatternEvent& e = pattern[row][head & 0x0F];
      if (head & 0x80) e.Note = data[pos++];
      if (head & 0x40) e.Instrument = data[pos++];
      if (head & 0x20) e.Volume = data[pos++];
      if (head & 0x10) {
        e.Command = data[pos++];
        e.Param = data[pos++];
      }
    }
  }
}

static bool ReadPattern(const uint8_t* chunk, uint32_t length, Module& module, int& count) {
  if (length < 2) return false;
  uint16_t counted = Le16(chunk);  // the length counts its own two bytes
  if (counted < 2 || counted > length) return false;
  if (count >= MaxPatterns) return true;
  auto pattern = std::make_unique<Pattern>();
  DecodePattern(chunk + 2, counted - 2u, *pattern);
  module.Patterns[count++] = std::move(pattern);
  return true;
}

static std::unique_ptr<Module> ReadModule(const std::string& name, uint32_t offset, uint8_t& error) {
  std::vector<uint8_t> bytes;
  if ((error = ReadFileFrom(name, offset, ModuleReadLimit, bytes)) != 0) return nullptr;
  Reader in{bytes.data(), bytes.size()};
  error = ErrorDamaged;
  if (!in.Has(12)) return nullptr;
  error = ErrorFormat;
  if (std::memcmp(in.Data, "RIFF", 4) != 0 || std::memcmp(in.Data + 8, "DSMF", 4) != 0) return nullptr;
  uint32_t remaining = Le32(in.Data + 4);
  error = ErrorDamaged;
  if (remaining < 4) return nullptr;
  remaining -= 4;
  in.Pos = 12;
  auto module = std::make_unique<Module>();
  int instruments = 0, patterns = 0;
  while (remaining > 0) {
    if (remaining < 8 || !in.Has(8)) return nullptr;
    const uint8_t* id = in.Data + in.Pos;
    uint32_t length = Le32(id + 4);
    in.Pos += 8;
    remaining -= 8;
    if (length > remaining || !in.Has(length)) return nullptr;
    const uint8_t* chunk = in.Data + in.Pos;
    if (std::memcmp(id, "SONG", 4) == 0) {
      std::memcpy(module->Song, chunk, std::min<uint32_t>(length, SongHeaderSize));
    } else if (std::memcmp(id, "INST", 4) == 0) {
      if (!ReadInstrument(chunk, length, *module, instruments)) return nullptr;
    } else if (std::memcmp(id, "PATT", 4) == 0) {
      if (!ReadPattern(chunk, length, *module, patterns)) return nullptr;
    }
    in.Pos += length;
    remaining -= length;
  }
  error = 0;
  return module;
}

Module* SoundKitLoadModule(const std::string& name, uint32_t offset) {
  uint8_t error = 0;
  std::unique_ptr<Module> module;
  try {
    module = ReadModule(name, offset, error);
  } catch (const std::bad_alloc&) {
    error = ErrorNoMemory;
  }
  if (!module) SoundKitError = error;
  return module.release();
}

void SoundKitFreeModule(Module* module) {
  if (!module) return;
  KitForgetModule(module);
  delete module;
}

const uint8_t* SoundKitSongHeader(const Module* module) { return module->Song; }
