// The WAV loader: the canonical 44-byte layout of 8-bit mono PCM only.
#include <cstring>
#include <new>

#include "soundkit/filebytes.h"
#include "soundkit/kit.h"
#include "soundkit/records.h"
#include "soundkit/soundkit.h"

// Turns bytes from a file into a heap Sample that the caller owns. ReadWav checks and decodes them
// and reports failures through its error argument; SoundKitLoadWav adds running out of memory and
// turns each failure into a null result. SoundKitFreeSample ends the sample's life.
constexpr uint32_t WavHeaderSize = 44;
constexpr uint32_t MaxSampleLength = 65535;

static bool IsCanonicalWav(const uint8_t* h) {
  return std::memcmp(h, "RIFF", 4) == 0 && std::memcmp(h + 8, "WAVE", 4) == 0 && std::memcmp(h + 12, "fmt ", 4) == 0 &&
         Le16(h + 20) == 1 && Le16(h + 22) == 1 && Le16(h + 34) == 8 && std::memcmp(h + 36, "data", 4) == 0;
}

static std::unique_ptr<Sample> ReadWav(const std::string& name, uint32_t offset, uint8_t& error) {
  std::vector<uint8_t> bytes;
  if ((error = ReadFileFrom(name, offset, WavHeaderSize + MaxSampleLength, bytes)) != 0) return nullptr;
  // The error is set ahead of each check, so a bare return carries the right reason.
  error = ErrorDamaged;
  if (bytes.size() < WavHeaderSize) return nullptr;
  const uint8_t* h = bytes.data();
  uint32_t rate = Le32(h + 24), length = Le32(h + 40);
  // The period must fit 16 bits (55 Hz and up) and so must the rate field.
  error = ErrorFormat;
  if (!IsCanonicalWav(h) || length > MaxSampleLength || rate < 55 || rate > 65535) return nullptr;
  error = ErrorDamaged;
  if (bytes.size() - WavHeaderSize < length) return nullptr;
  auto sample = std::make_unique<Sample>();
  sample->Volume = 64;
  sample->Length = length;
  sample->Rate = uint16_t(rate);
  // The division drops the remainder: 11025 Hz gives 3579364 / 11025 = 324.
  sample->Period = uint16_t(PeriodClock / rate);
  DecodeSampleData(h + WavHeaderSize, length, 0, sample->Data);
  return sample;
}

Sample* SoundKitLoadWav(const std::string& name, uint32_t offset) {
  uint8_t error = 0;
  std::unique_ptr<Sample> sample;
  try {
    sample = ReadWav(name, offset, error);
  } catch (const std::bad_alloc&) {
    error = ErrorNoMemory;
  }
  // The pointer decides, not the code: a successful ReadWav still leaves ErrorDamaged in 'error'.
  if (!sample) SoundKitError = error;
  return sample.release();
}

void SoundKitFreeSample(Sample* sample) {
  if (!sample) return;
  // Must come before the delete, or a voice could go on reading freed data.
  KitForget(sample);
  delete sample;
}
