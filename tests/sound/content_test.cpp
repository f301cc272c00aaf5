// The shipped effects and title tune, as the game plays them.
#include <filesystem>

#include "game/sound/sound.h"
#include "input/timer.h"
#include "platform/bioskeys.h"
#include "platform/headless.h"
#include "platform/vga.h"
#include "soundkit/soundkit.h"
#include "tests/sound/sound_files.h"

namespace {

class ContentTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (const auto& entry : std::filesystem::directory_iterator(PlayDir())) {
      std::string ext = entry.path().extension().string();
      if (ext == ".wav" || ext == ".DSM" || ext == ".CFG") std::filesystem::copy(entry.path(), WorkDir);
    }
  }
  static void RunFor(double seconds) {
    double until = HeadlessMicroseconds() / 1e6 + seconds;
    while (HeadlessMicroseconds() < until * 1e6) VgaWaitRetrace();
  }
};

}  // namespace

TEST_F(ContentTest, SoundCfgPicksTheAudioDeviceAt44100) {
  EXPECT_EQ(ReadFileBytes("SOUND.CFG"), (std::vector<uint8_t>{1, 0, 0x20, 0x02, 7, 1, 0x44, 0xAC}));
}

TEST_F(ContentTest, EveryEffectLoadsAndIsHeardUnclipped) {
  LoadEffects();
  ASSERT_TRUE(EffectsLoaded);
  EXPECT_TRUE(HeadlessTextOutput().empty());
  for (uint8_t effect = 1; effect <= 14; effect++) {
    ASSERT_NE(EffectSamples[effect <= 12 ? effect : 9], nullptr) << int(effect);
    double start = HeadlessMicroseconds() / 1e6;
    PlaySound(effect, 3, false);
    RunFor(3.0);
    Level level = CapturedLevel(start, start + 3.0);
    EXPECT_GT(level.Rms, 400) << int(effect);
    EXPECT_GT(level.Peak, 8000) << int(effect);
    EXPECT_LT(level.Peak, 32000) << int(effect);
    // Each effect is over well before the next frame of play needs the voice again.
    EXPECT_LT(CapturedLevel(start + 2.9, start + 3.0).Rms, 1) << int(effect);
  }
}

TEST_F(ContentTest, TheTuneRunsAboutAMinuteAndLoops) {
  StartMusic();
  ASSERT_TRUE(MusicPlaying);
  RunFor(125.0);
  // Never silent for half a second, never hard against full scale.
  for (double t = 0; t < 125.0; t += 0.5) {
    Level level = CapturedLevel(t, t + 0.5);
    ASSERT_GT(level.Rms, 1000) << t;
    ASSERT_LT(level.Peak, 32600) << t;
  }
  // The second time round sounds as the first: the loop is seamless.
  constexpr double Length = 8 * 7.68;
  const std::vector<int16_t>& audio = HeadlessAudio();
  int rate = HeadlessAudioRate();
  size_t offset = size_t(Length * rate) * 2;
  size_t same = 0, count = 0;
  for (size_t i = size_t(rate) * 2; i < size_t(20 * rate) * 2; i += 2, count++)
    same += std::abs(audio[i] - audio[i + offset]) < 600;
  EXPECT_GT(double(same) / double(count), 0.95);
}

TEST_F(ContentTest, TheTimerKeepsTheMusicGoingDuringAKeyWait) {
  StartMusic();
  ASSERT_TRUE(MusicPlaying);
  StartSoundTimer();
  HeadlessAt(600, [] { HeadlessType("x"); });  // about 8.6 s later
  EXPECT_EQ(BiosReadKey(), 'x');
  StopSoundTimer();
  double waited = HeadlessMicroseconds() / 1e6;
  ASSERT_GT(waited, 8.0);
  for (double t = 0; t + 0.25 < waited; t += 0.25) ASSERT_GT(CapturedLevel(t, t + 0.25).Rms, 800) << t;
  StopMusic();
  EXPECT_FALSE(MusicPlaying);
}
