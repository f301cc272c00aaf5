// Card settings, the kit's life cycle and its voices.
#include "host/headless/headless.h"
#include "pc/digest.h"
#include "pc/vga.h"
#include "soundkit/soundkit.h"
#include "tests/sound/sound_files.h"

using KitTest = SoundTest;

TEST_F(KitTest, ReadConfigNeedsEightBytes) {
  CardSettings settings{};
  EXPECT_FALSE(SoundKitReadConfig(settings));
  WriteFileBytes("SOUND.CFG", {1, 2, 3, 4, 5, 6, 7});
  EXPECT_FALSE(SoundKitReadConfig(settings));
  WriteFileBytes("SOUND.CFG", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  ASSERT_TRUE(SoundKitReadConfig(settings));
  for (int i = 0; i < 8; i++) EXPECT_EQ(settings.Bytes[i], i + 1);
}

TEST_F(KitTest, StartsOnceAtTheConfiguredRate) {
  WriteSoundCfg(1, 22050);
  CardSettings settings{};
  ASSERT_TRUE(SoundKitReadConfig(settings));
  ASSERT_TRUE(SoundKitInit(settings));
  EXPECT_FALSE(SoundKitInit(settings));
  EXPECT_EQ(HeadlessAudioRate(), 22050);
  SoundKitDone();
  SoundKitDone();
  EXPECT_TRUE(SoundKitInit(settings));
}

// The device is opened by the first start and stays open: a stopped kit
// goes on writing silence, so the output has no gaps; another rate or a
// card that plays nothing is the only reason to let it go.
// A reset puts the kit back as the program is loaded, its voices too:
// the digest of a game that follows holds no trace of an earlier one.
TEST_F(KitTest, AResetGivesBackEveryVoice) {
  WriteSoundCfg(1, 22050);
  CardSettings settings{};
  ASSERT_TRUE(SoundKitReadConfig(settings));
  ASSERT_TRUE(SoundKitInit(settings));
  SoundKitDone();
  StateDigest stopped;
  SoundKitStateDigest(stopped);
  ASSERT_TRUE(SoundKitInit(settings));
  SoundKitSetVoices(2, 1);
  SoundKitStateReset();
  StateDigest reset;
  SoundKitStateDigest(reset);
  EXPECT_EQ(reset.Result(), stopped.Result());
}

TEST_F(KitTest, TheDeviceStaysOpenWhileTheKitStopsAndStarts) {
  WriteSoundCfg(1, 22050);
  CardSettings settings{};
  ASSERT_TRUE(SoundKitReadConfig(settings));
  WriteFileBytes("a.wav", WavBytes(11025, std::vector<uint8_t>(40000, 250)));
  Sample* sample = SoundKitLoadWav("a.wav", 0);
  const uint64_t opened = HeadlessMicroseconds();
  ASSERT_TRUE(SoundKitInit(settings));
  SoundKitPlaySample(0, sample);
  for (int i = 0; i < 14; i++) VgaWaitRetrace();
  SoundKitDone();
  EXPECT_EQ(SoundKitVoiceState(0).Sound, nullptr);
  const size_t stoppedAt = HeadlessAudio().size();
  for (int i = 0; i < 14; i++) VgaWaitRetrace();
  ASSERT_TRUE(SoundKitInit(settings));
  EXPECT_EQ(SoundKitVoiceState(0).Sound, nullptr);  // started afresh: every voice idle
  SoundKitPlaySample(0, sample);
  for (int i = 0; i < 14; i++) VgaWaitRetrace();
  SoundKitDone();
  const double seconds = (HeadlessMicroseconds() - opened) / 1e6;
  EXPECT_NEAR(HeadlessAudio().size() / 2.0, seconds * 22050, 2);
  const size_t restartedAt = stoppedAt + size_t(2 * 22050 * 14 / 70.086);
  EXPECT_EQ(CapturedLevel(double(stoppedAt + 200) / 2 / 22050, double(restartedAt - 200) / 2 / 22050).Peak, 0);
  EXPECT_GT(CapturedLevel(double(restartedAt + 200) / 2 / 22050, seconds - 0.01).Rms, 1000);

  WriteSoundCfg(0, 22050);  // no sound: the device goes
  ASSERT_TRUE(SoundKitReadConfig(settings) && SoundKitInit(settings));
  const size_t silentFrom = HeadlessAudio().size();
  for (int i = 0; i < 7; i++) VgaWaitRetrace();
  EXPECT_EQ(HeadlessAudio().size(), silentFrom);
  SoundKitDone();
  WriteSoundCfg(1, 11025);  // and another rate opens it anew
  ASSERT_TRUE(SoundKitReadConfig(settings) && SoundKitInit(settings));
  EXPECT_EQ(HeadlessAudioRate(), 11025);
  SoundKitFreeSample(sample);
}

TEST_F(KitTest, CardTypeZeroAndAboveFiveStartSilent) {
  for (uint8_t type : {0, 6, 255}) {
    HeadlessReset();
    WriteSoundCfg(type);
    CardSettings settings{};
    ASSERT_TRUE(SoundKitReadConfig(settings));
    ASSERT_TRUE(SoundKitInit(settings)) << int(type);
    WriteFileBytes("a.wav", WavBytes(11025, std::vector<uint8_t>(4000, 255)));
    Sample* sample = SoundKitLoadWav("a.wav", 0);
    SoundKitPlaySample(0, sample);
    for (int i = 0; i < 10; i++) VgaWaitRetrace();
    EXPECT_TRUE(HeadlessAudio().empty()) << int(type);
    SoundKitFreeSample(sample);
    SoundKitDone();
  }
}

TEST_F(KitTest, TooLowARateCannotStart) {
  WriteSoundCfg(1, 0);
  CardSettings settings{};
  ASSERT_TRUE(SoundKitReadConfig(settings));
  EXPECT_FALSE(SoundKitInit(settings));
}

TEST_F(KitTest, VoicesPlayAtTheirPeriodAndIgnoreVoiceFourAndUp) {
  WriteSoundCfg(1);
  CardSettings settings{};
  ASSERT_TRUE(SoundKitReadConfig(settings));
  WriteFileBytes("a.wav", WavBytes(8000, std::vector<uint8_t>(8000, 200)));
  Sample* sample = SoundKitLoadWav("a.wav", 0);
  SoundKitPlaySample(0, sample);  // not started: nothing
  EXPECT_EQ(SoundKitVoiceState(0).Sound, nullptr);
  ASSERT_TRUE(SoundKitInit(settings));
  SoundKitSetVoices(9, 64);  // counts above 4 are 4
  SoundKitPlaySample(3, sample);
  SoundKitPlaySample(4, sample);
  EXPECT_EQ(SoundKitVoiceState(3).Sound, sample);
  EXPECT_EQ(SoundKitVoiceState(3).Period, 3579364 / 8000);
  EXPECT_EQ(SoundKitVoiceState(3).Volume, 64);
  SoundKitSetPeriod(3, 1000);
  EXPECT_EQ(SoundKitVoiceState(3).Period, 1000);
  // 3579.364 samples a second: one second of output moves it that far.
  for (int i = 0; i < 70; i++) VgaWaitRetrace();
  EXPECT_NEAR(SoundKitVoiceState(3).Position, 3579.364 * HeadlessMicroseconds() / 1e6, 20);
  // Freeing a playing sample silences its voice first.
  SoundKitFreeSample(sample);
  EXPECT_EQ(SoundKitVoiceState(3).Sound, nullptr);
  for (int i = 0; i < 5; i++) VgaWaitRetrace();
}

TEST_F(KitTest, LoudVoicesSaturateInsteadOfWrapping) {
  WriteSoundCfg(1);
  CardSettings settings{};
  ASSERT_TRUE(SoundKitReadConfig(settings));
  ASSERT_TRUE(SoundKitInit(settings));
  std::vector<uint8_t> square;
  for (int i = 0; i < 20000; i++) square.push_back((i / 20) % 2 ? 255 : 0);
  WriteFileBytes("a.wav", WavBytes(22050, square));
  Sample* sample = SoundKitLoadWav("a.wav", 0);
  SoundKitSetVoices(4, 255);
  for (uint8_t v = 0; v < 4; v++) SoundKitPlaySample(v, sample);
  for (int i = 0; i < 35; i++) VgaWaitRetrace();
  const std::vector<int16_t>& audio = HeadlessAudio();
  ASSERT_GT(audio.size(), 20000u);
  // Four times full scale: the left channel keeps one polarity per half
  // wave (about 2 sign changes per 80 frames) instead of wrapping around.
  int flips = 0;
  for (size_t i = 2000; i + 2 < 40000; i += 2)
    if ((audio[i] > 0) != (audio[i + 2] > 0)) flips++;
  EXPECT_LT(flips, 19000 / 80 * 2 + 10);
  EXPECT_GT(CapturedLevel(0.05, 0.4).Rms, 25000);
  SoundKitFreeSample(sample);
}

TEST_F(KitTest, ReplacingASoundFadesOverInsteadOfClicking) {
  WriteSoundCfg(1);
  CardSettings settings{};
  ASSERT_TRUE(SoundKitReadConfig(settings) && SoundKitInit(settings));
  WriteFileBytes("up.wav", WavBytes(11025, std::vector<uint8_t>(20000, 128 + 100)));
  WriteFileBytes("down.wav", WavBytes(11025, std::vector<uint8_t>(20000, 128 - 100)));
  Sample* up = SoundKitLoadWav("up.wav", 0);
  Sample* down = SoundKitLoadWav("down.wav", 0);
  SoundKitPlaySample(0, up);
  for (int i = 0; i < 7; i++) VgaWaitRetrace();
  SoundKitPlaySample(0, down);
  for (int i = 0; i < 7; i++) VgaWaitRetrace();
  const std::vector<int16_t>& audio = HeadlessAudio();
  int largestStep = 0;
  for (size_t i = 2; i < audio.size(); i += 2) largestStep = std::max(largestStep, std::abs(audio[i] - audio[i - 2]));
  // The two levels lie about 12,800 apart; a cut would jump that at once.
  EXPECT_GT(CapturedLevel(0.05, 0.09).Rms, 6000);
  EXPECT_LT(largestStep, 1000);
  SoundKitFreeSample(up);
  SoundKitFreeSample(down);
}
