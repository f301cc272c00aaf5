// The WAV loader's acceptance rules.
#include <cstring>

#include "soundkit/records.h"
#include "soundkit/soundkit.h"
#include "tests/sound/sound_files.h"

using WavTest = SoundTest;

// Covers the way of a good file from loading at an offset, through conversion, to the voice that
// plays it.
TEST_F(WavTest, LoadsCanonicalMonoEightBit) {
  std::vector<uint8_t> file = {1, 2, 3};  // a few bytes of something else first
  std::vector<uint8_t> wav = WavBytes(22000, {0x80, 0xFF, 0x00, 0x81});
  file.insert(file.end(), wav.begin(), wav.end());
  WriteFileBytes("a.wav", file);
  Sample* sample = SoundKitLoadWav("A.WAV", 3);  // names match without regard to case
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->Data, (std::vector<int8_t>{0, 127, -128, 1}));  // unsigned to signed
  WriteSoundCfg(1);
  CardSettings settings{};
  ASSERT_TRUE(SoundKitReadConfig(settings) && SoundKitInit(settings));
  SoundKitPlaySample(0, sample);
  // The division drops the fraction: 162.7 becomes 162.
  EXPECT_EQ(SoundKitVoiceState(0).Period, 3579364 / 22000);
  EXPECT_EQ(SoundKitVoiceState(0).Volume, 64);
  SoundKitFreeSample(sample);
  SoundKitFreeSample(nullptr);
}

TEST_F(WavTest, RejectsEveryOtherLayout) {
  struct Case {
    const char* What;
    std::vector<uint8_t> File;
    uint8_t Error;
  };
  std::vector<uint8_t> data(100, 0x80);
  std::vector<uint8_t> extraChunk = WavBytes(11025, data);
  const uint8_t list[] = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'x', 'x', 'x', 'x'};
  // Offset 36 is where the data chunk's id stands in a plain header, so the LIST chunk lands
  // between the format and the data.
  extraChunk.insert(extraChunk.begin() + 36, list, list + sizeof list);
  std::vector<uint8_t> adpcm = WavBytes(11025, data);
  // Byte 20 is the low byte of the format tag, where 1 means PCM.
  adpcm[20] = 2;
  std::vector<uint8_t> notRiff = WavBytes(11025, data);
  std::memcpy(&notRiff[0], "RIFX", 4);
  std::vector<uint8_t> headerOnly = WavBytes(11025, data);
  // Ends before the data length at offset 40.
  headerOnly.resize(40);
  std::vector<uint8_t> cut = WavBytes(11025, data);
  // One byte less than the 100 the header promises.
  cut.resize(44 + 99);
  const std::vector<Case> cases = {
      {"16-bit", WavBytes(11025, data, 1, 16), 4},
      {"stereo", WavBytes(11025, data, 2, 8), 4},
      {"a chunk before data", extraChunk, 4},
      {"not PCM", adpcm, 4},
      {"not RIFF", notRiff, 4},
      {"over 65,535 bytes", WavBytes(11025, std::vector<uint8_t>(65536, 0x80)), 4},
      {"below 55 Hz", WavBytes(54, data), 4},
      {"shorter than its header", headerOnly, 5},
      {"data cut short", cut, 5},
  };
  for (const Case& c : cases) {
    WriteFileBytes("x.wav", c.File);
    // Cleared for each case, so a code left by the one before can't satisfy the check.
    SoundKitError = 0;
    EXPECT_EQ(SoundKitLoadWav("x.wav", 0), nullptr) << c.What;
    EXPECT_EQ(SoundKitError, c.Error) << c.What;
  }
  SoundKitError = 0;
  EXPECT_EQ(SoundKitLoadWav("none.wav", 0), nullptr);
  EXPECT_EQ(SoundKitError, 3);
}

// The accepted neighbours of the 54 Hz and 65,536 bytes refused above. At 55 Hz the period 3579364
// / rate is 65079, which fits 16 bits; at 54 Hz it would be 66284.
TEST_F(WavTest, TheLimitsThemselvesLoad) {
  for (uint32_t rate : {55u, 65535u}) {
    WriteFileBytes("x.wav", WavBytes(rate, std::vector<uint8_t>(65535, 0x80)));
    Sample* sample = SoundKitLoadWav("x.wav", 0);
    EXPECT_NE(sample, nullptr) << rate;
    // Also reached with a null sample, as a failed EXPECT doesn't end the test.
    SoundKitFreeSample(sample);
  }
}
