// The shipped effects and title tune, as the game plays them.
#include <cmath>
#include <filesystem>

#include "game/sound/sound.h"
#include "host/headless/headless.h"
#include "input/timer.h"
#include "pc/bioskeys.h"
#include "pc/vga.h"
#include "soundkit/records.h"
#include "soundkit/soundkit.h"
#include "tests/soak/soakgame.h"
#include "tests/sound/sound_files.h"

namespace {

class ContentTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (const auto& entry : std::filesystem::directory_iterator(PlayDir())) {
      std::string ext = entry.path().extension().string();
      if (ext == ".wav" || ext == ".DSM" || ext == ".CFG" || ext == ".DAT")
        std::filesystem::copy(entry.path(), WorkDir);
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

// A 230 Hz tone at 23,050 Hz, rounded into its top by 8-bit steps, and the
// same tone cut off below its peak.
TEST(SampleShapeTest, ARoundedPeakHasNoFlatTopsAndACutOneHas) {
  std::vector<int8_t> round, cut;
  for (int i = 0; i < 2000; i++) {
    const int x = int(std::lround(57 * std::sin(2 * M_PI * 230 * i / 23050.0)));
    round.push_back(int8_t(x));
    cut.push_back(int8_t(std::clamp(x, -40, 40)));
  }
  const SampleShape rounded = MeasureSample(round);
  EXPECT_EQ(rounded.Peak, 57);
  EXPECT_NEAR(rounded.Rms, 57 / std::sqrt(2.0), 0.5);
  EXPECT_EQ(rounded.FlatTops, 0);
  EXPECT_EQ(MeasureSample(cut).FlatTops, 2 * 20);  // every top and bottom of the 20 cycles
}

// Stored about 6 dB below full scale, so that four at once stay near the
// mixer's soft limit, and none of them clipped.
TEST_F(ContentTest, EveryEffectPeaksAboutSixDecibelsDownUnclipped) {
  LoadEffects();
  for (int slot = 1; slot <= 12; slot++) {
    ASSERT_NE(EffectSamples[slot], nullptr) << slot;
    const SampleShape shape = MeasureSample(EffectSamples[slot]->Data);
    EXPECT_LE(shape.Peak, 64) << slot;
    EXPECT_GE(shape.Peak, 45) << slot;
    EXPECT_EQ(shape.FlatTops, 0) << slot;
  }
}

// Five minutes of play frames by the soak's autopilot, effects overlapping
// as they come: almost nothing reaches the soft limit.
TEST_F(ContentTest, AutopilotedPlayStaysBelowTheSoftLimit) {
  SoakGame game;
  game.Sound = true;
  game.Style.GiveUpAfter = game.Style.QuitAfter = 5 * 60 * 70;
  const SoakResult result = PlaySoakGame(game);
  ASSERT_GT(result.AudioRate, 0);
  EXPECT_GE(result.Audio.size() / 2 / size_t(result.AudioRate), 300u);
  EXPECT_LT(MeasureLevel(result.Audio.data(), result.Audio.size()).ShareAboveSoftLimit, 0.001);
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
