// The game's sound layer: effect numbers, pitches, voices and messages.
#include "game/data/settings.h"
#include "game/sound/sound.h"
#include "host/headless/headless.h"
#include "input/mouse.h"
#include "pc/vga.h"
#include "soundkit/soundkit.h"
#include "tests/sound/sound_files.h"

namespace {

// Indexed by slot, which runs from 1 to 12; index 0 is a null filler, so loops over the table
// start at 1.
const char* const Files[13] = {nullptr,      "boing.wav",  "shot.wav",    "banh.wav", "Ooh.wav",
                               "squish.wav", "caught.wav", "bonus.wav",   "life.wav", "rasp.wav",
                               "ready.wav",  "gover.wav",  "gladness.wav"};

class EffectsTest : public SoundTest {
 protected:
  // Every effect file a second of its own length, then the kit started.
  void LoadAll(uint8_t cardType = 1) {
    // The byte 0xC0 lies 64 above the 8-bit midpoint of 128, so the files hold a steady level, not
    // silence. Slot 1 gets 11026 samples and slot 12 gets 11037.
    for (int slot = 1; slot <= 12; slot++)
      WriteFileBytes(Files[slot], WavBytes(11025, std::vector<uint8_t>(11025 + slot, 0xC0)));
    // Must come before LoadEffects, which starts the kit from this file and loads nothing without
    // it.
    WriteSoundCfg(cardType);
    LoadEffects();
    ASSERT_TRUE(EffectsLoaded);
  }
};

}  // namespace

TEST_F(EffectsTest, EffectsPlayTheirSlotAtTheirPeriod) {
  struct Case {
    uint8_t Effect, Param;
    bool Flag, RightButton;
    uint8_t Slot;
    uint16_t Period;
  };
  // A period is 3579364 divided by the rate, fraction dropped. Effect 3 starts at 30050 and loses
  // 2000 per Param: 5 gives 20050. Param 12 would give 6050 and is raised to 8000. The flag halves
  // the rate: Param 2 gives 26050, then 13025. Effect 14 has no slot of its own and borrows slot
  // 9.
  const Case cases[] = {
      {10, 0, false, false, 10, 638},
      {10, 0, false, true, 10, 318},
      {1, 0, false, false, 1, 162},
      {2, 0, false, false, 2, 3579364 / 28050},
      {3, 0, false, false, 3, 119},
      {3, 5, false, false, 3, 3579364 / 20050},
      {3, 11, false, false, 3, 3579364 / 8050},
      {3, 12, false, false, 3, 3579364 / 8000},
      {3, 2, true, false, 3, 3579364 / 13025},
      {3, 200, false, false, 3, 3579364 / 23266},  // -369950 wraps to 23266
      {11, 0, false, false, 11, 550},
      {11, 0, false, true, 11, 550},
      {5, 0, false, false, 5, 3579364 / 12000},
      {7, 0, false, false, 7, 3579364 / 11000},
      {8, 0, false, false, 8, 3579364 / 6000},
      {9, 0, false, false, 9, 3579364 / 12000},
      {12, 0, false, false, 12, 3579364 / 6000},
      {14, 0, false, false, 9, 3579364 / 6000},
  };
  LoadAll();
  for (const Case& c : cases) {
    HeadlessButton(1, c.RightButton);
    // Read before the call, because PlaySound moves NextVoice on.
    uint8_t voice = NextVoice;
    // Effect 3 is dropped when it was also the last effect, so without this its consecutive cases
    // would not sound.
    LastEffect = 0;
    PlaySound(c.Effect, c.Param, c.Flag);
    SoundKitVoiceInfo v = SoundKitVoiceState(voice);
    EXPECT_EQ(v.Sound, EffectSamples[c.Slot]) << int(c.Effect) << " " << int(c.Param);
    EXPECT_EQ(v.Period, c.Period) << int(c.Effect) << " " << int(c.Param) << " " << c.RightButton;
    EXPECT_EQ(NextVoice, (voice + 1) % 4);
    // Effect 11 leaves the right button reading as up, even in the case that holds it down, and
    // its period ignores the button.
    if (c.Effect == 11) {
      EXPECT_FALSE(MouseButtons.Right);
    }
  }
}

TEST_F(EffectsTest, RandomRatesStayInTheirRanges) {
  struct Case {
    uint8_t Effect, Slot;
    int Low, High;  // rates
  };
  const Case cases[] = {{4, 4, 20050, 26049}, {6, 6, 14000, 18999}, {13, 9, 14000, 25999}};
  LoadAll();
  for (const Case& c : cases) {
    for (int i = 0; i < 20; i++) {
      uint8_t voice = NextVoice;
      PlaySound(c.Effect);
      SoundKitVoiceInfo v = SoundKitVoiceState(voice);
      EXPECT_EQ(v.Sound, EffectSamples[c.Slot]);
      // Periods run opposite to rates, so the highest rate gives the lower bound: for effect 4,
      // 26049 gives 137 and 20050 gives 178.
      EXPECT_GE(v.Period, 3579364 / c.High) << int(c.Effect);
      EXPECT_LE(v.Period, 3579364 / c.Low) << int(c.Effect);
    }
  }
}

TEST_F(EffectsTest, FiveEffectsRotateOverFourVoices) {
  LoadAll();
  for (uint8_t effect : {1, 2, 5, 7, 12}) PlaySound(effect);
  EXPECT_EQ(SoundKitVoiceState(0).Sound, EffectSamples[12]);  // the fifth cut off the first
  EXPECT_EQ(SoundKitVoiceState(1).Sound, EffectSamples[2]);
  EXPECT_EQ(SoundKitVoiceState(2).Sound, EffectSamples[5]);
  EXPECT_EQ(SoundKitVoiceState(3).Sound, EffectSamples[7]);
  EXPECT_EQ(NextVoice, 1);
}

// The repeat is dropped whatever its Param and uses up no voice: NextVoice stays at 1. Once effect
// 1 has taken voice 1, effect 3 sounds again on voice 2.
TEST_F(EffectsTest, EffectThreeDoesNotSoundTwiceInARow) {
  LoadAll();
  PlaySound(3, 0, false);
  PlaySound(3, 4, false);
  EXPECT_EQ(NextVoice, 1);
  EXPECT_EQ(SoundKitVoiceState(1).Sound, nullptr);
  PlaySound(1);
  PlaySound(3, 4, false);
  EXPECT_EQ(SoundKitVoiceState(2).Sound, EffectSamples[3]);
  EXPECT_EQ(NextVoice, 3);
}

TEST_F(EffectsTest, EffectsLoadInSlotOrderAndAMissingFileLeavesItsSlotEmpty) {
  for (int slot = 1; slot <= 12; slot++)
    if (slot != 10) WriteFileBytes(Files[slot], WavBytes(11025, std::vector<uint8_t>(500, 0xC0)));
  // Overwrites the good file that the loop wrote for slot 2.
  WriteFileBytes("shot.wav", WavBytes(11025, std::vector<uint8_t>(500, 0), 1, 16));  // unsupported: said, by name
  WriteSoundCfg(1);
  LoadEffects();
  ASSERT_TRUE(EffectsLoaded);
  EXPECT_EQ(EffectSamples[10], nullptr);
  EXPECT_EQ(EffectSamples[2], nullptr);
  EXPECT_NE(EffectSamples[11], nullptr);
  // The absent file of slot 10 adds no line; only the unreadable format is reported.
  EXPECT_EQ(HeadlessTextOutput(), std::vector<std::string>{"shot.wav: Invalid file format."});
  // An empty slot still takes its turn: voice 0 stays idle, yet NextVoice advances.
  PlaySound(10);
  EXPECT_EQ(SoundKitVoiceState(0).Sound, nullptr);
  EXPECT_EQ(NextVoice, 1);
  PlaySound(1);
  EXPECT_EQ(SoundKitVoiceState(1).Sound, EffectSamples[1]);
  FreeEffects();
  EXPECT_FALSE(EffectsLoaded);
  EXPECT_EQ(EffectSamples[1], nullptr);
  EXPECT_EQ(SoundKitVoiceState(1).Sound, nullptr);  // the kit is shut down
}

TEST_F(EffectsTest, EffectsAreHeardAndCardTypeZeroIsSilent) {
  LoadAll();
  PlaySound(1);
  // Twenty retraces last about 0.29 s, enough to fill the quarter second measured next.
  for (int i = 0; i < 20; i++) VgaWaitRetrace();
  EXPECT_GT(CapturedLevel(0, 0.25).Rms, 1000);
  FreeEffects();
  // Drops the sound captured so far, or the check for empty audio at the end would fail.
  HeadlessReset();
  LoadAll(0);
  uint8_t voice = NextVoice;
  PlaySound(1);
  // With card type 0 the voice is still assigned its sample; only the output is missing.
  EXPECT_EQ(SoundKitVoiceState(voice).Sound, EffectSamples[1]);
  for (int i = 0; i < 20; i++) VgaWaitRetrace();
  EXPECT_TRUE(HeadlessAudio().empty());
}

// With sound off, PlaySound still updates NextVoice and LastEffect and leaves out only the
// playing.
TEST_F(EffectsTest, SoundOffSilencesEffectsButTheVoicesStillTurn) {
  LoadAll();
  SoundOn = false;
  PlaySound(1);
  PlaySound(2);
  EXPECT_EQ(SoundKitVoiceState(0).Sound, nullptr);
  EXPECT_EQ(NextVoice, 2);
  EXPECT_EQ(LastEffect, 2);
}

// No SOUND.CFG is written here, so all three calls fail alike, and the line is repeated rather
// than shown once.
TEST_F(EffectsTest, FailuresWriteTheirLineEachTime) {
  LoadEffects();
  StartMusic();
  LoadEffects();
  const std::string noConfig =
      "No usable SOUND.CFG, so the game is silent: put one in the data directory "
      "(the README tells how).";
  EXPECT_EQ(HeadlessTextOutput(), std::vector<std::string>(3, noConfig));
  EXPECT_FALSE(EffectsLoaded);
  EXPECT_FALSE(MusicPlaying);
  FreeEffects();  // nothing loaded: nothing to do
  PlaySound(1);   // the kit is stopped: silence, no failure
  EXPECT_EQ(NextVoice, 1);
}

TEST_F(EffectsTest, TheKitCannotStartTwice) {
  WriteSoundCfg(1);
  CardSettings settings{};
  // The test starts the kit itself, so the start inside LoadEffects is the second one and is
  // refused.
  ASSERT_TRUE(SoundKitReadConfig(settings) && SoundKitInit(settings));
  LoadEffects();
  EXPECT_EQ(HeadlessTextOutput(), std::vector<std::string>{"Error Initializing the Sound System."});
  EXPECT_FALSE(EffectsLoaded);
}

TEST_F(EffectsTest, TitleModuleFailuresWriteTheLineOfTheirCode) {
  struct Case {
    std::vector<uint8_t> File;  // empty: no file
    const char* Line;
  };
  // The case without a file has to come first, since nothing in the loop removes BRAMBO.DSM once
  // written. The second file has the wrong RIFF type; the third has the right one but breaks off
  // inside a chunk name.
  const Case cases[] = {
      {{}, "BRAMBO.DSM: File not found."},
      {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'M', 'O', 'D', ' '}, "BRAMBO.DSM: Invalid file format."},
      {{'R', 'I', 'F', 'F', 40, 0, 0, 0, 'D', 'S', 'M', 'F', 'S', 'O'}, "BRAMBO.DSM: File damaged."},
  };
  WriteSoundCfg(1);
  for (const Case& c : cases) {
    // Clears the text output, so that each case sees just its own line; the files on disk stay.
    HeadlessReset();
    if (!c.File.empty()) WriteFileBytes("BRAMBO.DSM", c.File);
    StartMusic();
    EXPECT_EQ(HeadlessTextOutput(), std::vector<std::string>{c.Line});
    EXPECT_FALSE(MusicPlaying);
    // The kit was shut down again: effects can start it.
    LoadAll();
    // Stops the kit again, so that StartMusic in the next round can start it.
    FreeEffects();
  }
}
