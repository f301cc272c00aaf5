// The module loader's chunk rules and the player's patterns and timing.
#include <cmath>
#include <cstring>

#include "host/headless/headless.h"
#include "pc/vga.h"
#include "soundkit/records.h"
#include "soundkit/soundkit.h"
#include "tests/sound/sound_files.h"

namespace {

std::vector<uint8_t> Square(int length, int half) {
  std::vector<uint8_t> d;
  for (int i = 0; i < length; i++) d.push_back((i / half) % 2 ? 0x90 : 0x70);
  return d;
}

class ModuleTest : public SoundTest {
 protected:
  // The module after 'offset' bytes of something else.
  Module* Load(const DsmBuilder& dsm, uint32_t offset = 0) {
    std::vector<uint8_t> file(offset, 0xAA), module = dsm.File();
    file.insert(file.end(), module.begin(), module.end());
    WriteFileBytes("m.dsm", file);
    SoundKitError = 0;
    return Playing = SoundKitLoadModule("m.dsm", offset);
  }
  void Play(const DsmBuilder& dsm) {
    WriteSoundCfg(1);
    CardSettings settings{};
    ASSERT_TRUE(SoundKitReadConfig(settings) && SoundKitInit(settings));
    ASSERT_NE(Load(dsm), nullptr);
    SoundKitSetVoices(4, 64);
    ASSERT_TRUE(SoundKitPlayModule(Playing));
    EXPECT_FALSE(SoundKitPlayModule(Playing));  // one module at a time
  }
  static void RunUntil(double seconds) {
    while (HeadlessMicroseconds() < seconds * 1e6) VgaWaitRetrace();
  }
  void TearDown() override {
    SoundKitFreeModule(Playing);
    SoundTest::TearDown();
  }
  Module* Playing = nullptr;
};

// Note 49 plays at the instrument's rate; 61 an octave higher.
constexpr uint8_t Note = 0x80, Instr = 0x40, Vol = 0x20, Cmd = 0x10;

}  // namespace

TEST_F(ModuleTest, ChunksFillTheModuleInFileOrder) {
  DsmBuilder dsm;
  dsm.Chunk("JUNK", {1, 2, 3});
  std::vector<uint8_t> longSong(200, 0);
  longSong[42] = 3;
  longSong[45] = 99;
  dsm.Chunk("SONG", longSong);  // longer than 192: the first 192 bytes count
  dsm.Instrument(Square(100, 10), 8363, 40);
  dsm.Chunk("XTRA", {});
  dsm.Instrument({0x01, 0x01, 0xFE}, 22050, 64, false, 0x04 | 0x02);  // signed differences
  dsm.Instrument({0x80, 0x01, 0x01}, 11025, 70, false, 0x04);         // unsigned differences
  dsm.Pattern({{Note | 0x02, 49}});
  Module* m = Load(dsm, 100);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(SoundKitSongHeader(m)[42], 3);
  EXPECT_EQ(SoundKitSongHeader(m)[45], 99);
  ASSERT_TRUE(m->Instruments[1] && m->Instruments[2] && m->Instruments[3]);
  EXPECT_EQ(m->Instruments[4], nullptr);
  EXPECT_EQ(m->Instruments[1]->Rate, 8363);
  EXPECT_EQ(m->Instruments[1]->Volume, 40);
  EXPECT_EQ(m->Instruments[2]->Data, (std::vector<int8_t>{1, 2, 0}));
  EXPECT_EQ(m->Instruments[3]->Data, (std::vector<int8_t>{0, 1, 2}));
  EXPECT_EQ(m->Instruments[3]->Volume, 64);  // volumes above 64 are 64
  ASSERT_NE(m->Patterns[0], nullptr);
  EXPECT_EQ((*m->Patterns[0])[0][2].Note, 49);
  EXPECT_EQ(m->Patterns[1], nullptr);
}

TEST_F(ModuleTest, LoadErrors) {
  auto withBytes = [](std::vector<uint8_t> file, size_t at, const char* bytes) {
    std::memcpy(&file[at], bytes, std::strlen(bytes));
    return file;
  };
  DsmBuilder good;
  good.Song(1, {0}, 1, 64);
  good.Instrument(Square(64, 8), 8363);
  good.Pattern({{}});
  const std::vector<uint8_t> file = good.File();

  std::vector<uint8_t> sizeTooSmall = file;  // the last chunk runs past the RIFF size
  sizeTooSmall[4] -= 1;
  std::vector<uint8_t> truncated(file.begin(), file.end() - 1);
  DsmBuilder longInst;  // its length field claims more data than the chunk holds
  std::vector<uint8_t> inst(64 + 4, 0);
  inst[16] = 5;
  longInst.Chunk("INST", inst);
  DsmBuilder longPatt;
  longPatt.Chunk("PATT", {10, 0, 0, 0});
  struct Case {
    const char* What;
    std::vector<uint8_t> File;
    uint8_t Error;
  };
  const std::vector<Case> cases = {
      {"RIFF signature", withBytes(file, 0, "RIFX"), 4},
      {"DSMF signature", withBytes(file, 8, "DSMX"), 4},
      {"chunk past the RIFF size", sizeTooSmall, 5},
      {"file shorter than the RIFF size", truncated, 5},
      {"instrument data past its chunk", longInst.File(), 5},
      {"pattern length past its chunk", longPatt.File(), 5},
      {"no room for a RIFF header", std::vector<uint8_t>(file.begin(), file.begin() + 8), 5},
  };
  for (const Case& c : cases) {
    WriteFileBytes("bad.dsm", c.File);
    SoundKitError = 0;
    EXPECT_EQ(SoundKitLoadModule("bad.dsm", 0), nullptr) << c.What;
    EXPECT_EQ(SoundKitError, c.Error) << c.What;
  }
  EXPECT_EQ(SoundKitLoadModule("missing.dsm", 0), nullptr);
  EXPECT_EQ(SoundKitError, 3);
}

TEST_F(ModuleTest, RowsPlayNotesVolumesAndCutsOnTime) {
  DsmBuilder dsm;
  dsm.Song(3, {0xFE, 0, 0xFF}, 2, 64);  // FE is skipped, FF ends and starts over
  dsm.Instrument(Square(1000, 10), 8363, 48);
  dsm.Pattern({
      {Note | Instr | 0, 49, 1},
      {Note | Instr | Vol | 1, 61, 1, 32},
      {Cmd | 0, 0xC, 16},
      {Note | 0, 0xFE},
  });
  Play(dsm);
  // Speed 6 at 125 BPM: rows of 0.12 s.
  RunUntil(0.05);
  EXPECT_EQ(SoundKitVoiceState(0).Period, 428);
  EXPECT_EQ(SoundKitVoiceState(0).Volume, 48);
  EXPECT_EQ(SoundKitVoiceState(1).Sound, nullptr);
  RunUntil(0.17);
  EXPECT_EQ(SoundKitVoiceState(1).Period, 214);
  EXPECT_EQ(SoundKitVoiceState(1).Volume, 32);
  RunUntil(0.29);
  EXPECT_EQ(SoundKitVoiceState(0).Volume, 16);
  RunUntil(0.41);
  EXPECT_EQ(SoundKitVoiceState(0).Sound, nullptr);
  RunUntil(7.65);
  EXPECT_EQ(SoundKitVoiceState(0).Sound, nullptr);
  RunUntil(7.75);  // 64 rows later the song begins again
  EXPECT_NE(SoundKitVoiceState(0).Sound, nullptr);
  EXPECT_GT(CapturedLevel(0.0, 0.4).Rms, 500);
}

TEST_F(ModuleTest, CommandsSlideBreakAndChangeSpeed) {
  DsmBuilder dsm;
  dsm.Song(2, {0, 1}, 2, 64);
  dsm.Instrument(Square(1000, 10), 8363);
  dsm.Pattern({
      {Note | Instr | Cmd | 0, 49, 1, 0x1, 0x02},  // slide up 2 a tick for 5 ticks
      {Cmd | 0, 0xD, 0x00},                        // on to the next order
  });
  dsm.Pattern({
      {Note | Instr | Cmd | 1, 49, 1, 0xF, 3},  // speed 3: rows of 0.06 s
      {Note | Instr | 1, 61, 1},
  });
  Play(dsm);
  RunUntil(0.11);
  EXPECT_EQ(SoundKitVoiceState(0).Period, 418);
  RunUntil(0.21);  // retraces come every 14 ms: stay clear of the row's end
  EXPECT_EQ(SoundKitVoiceState(1).Sound, nullptr);
  RunUntil(0.26);
  EXPECT_EQ(SoundKitVoiceState(1).Period, 428);
  RunUntil(0.32);
  EXPECT_EQ(SoundKitVoiceState(1).Period, 214);
}

// Byte 44 of the song header scales the whole song linearly: 32 is half
// as loud (6 dB down) as 64; 0 counts as full and larger values as 64, as
// the format's players read it.
TEST_F(ModuleTest, GlobalVolumeScalesTheWholeSong) {
  const struct {
    uint8_t Global;
    double Ratio;
  } cases[] = {{64, 1.0}, {32, 0.5}, {16, 0.25}, {1, 1.0 / 64}, {0, 1.0}, {200, 1.0}};
  double full = 0;
  for (const auto& c : cases) {
    HeadlessReset();
    DsmBuilder dsm;
    dsm.Song(1, {0}, 2, 64, 6, 125, c.Global);
    dsm.Instrument(Square(1000, 10), 8363);
    dsm.Pattern({{Note | Instr | 0, 49, 1, Note | Instr | Vol | 1, 61, 1, 40}});
    Play(dsm);
    RunUntil(0.3);
    const double rms = CapturedLevel(0.05, 0.3).Rms;
    if (c.Global == 64) full = rms;
    ASSERT_GT(full, 500);
    EXPECT_NEAR(rms / full, c.Ratio, 0.01) << int(c.Global);
    SoundKitFreeModule(Playing);
    Playing = nullptr;
    SoundKitDone();
  }
}

TEST_F(ModuleTest, VoicesTakeTheirPanFromTheSongHeader) {
  DsmBuilder dsm;
  std::vector<uint8_t> song(192, 0xFF);
  std::fill(song.begin(), song.begin() + 64, 0);
  song[36] = 1;
  song[42] = 3;
  song[48] = 0x00;
  song[49] = 0x80;
  song[50] = 0xA4;  // surround is the centre
  song[64] = 0;
  dsm.Chunk("SONG", song);
  dsm.Instrument(Square(1000, 10), 8363);
  dsm.Pattern({{Note | Instr | 0, 49, 1, Note | Instr | 1, 49, 1, Note | Instr | 2, 49, 1}});
  Play(dsm);
  RunUntil(0.2);
  EXPECT_EQ(SoundKitVoiceState(0).Pan, 0x00);
  EXPECT_EQ(SoundKitVoiceState(1).Pan, 0x80);
  EXPECT_EQ(SoundKitVoiceState(2).Pan, 0x40);
  EXPECT_GT(CapturedLevel(0.05, 0.2).Rms, 500);
  SoundKitStopModule();
  EXPECT_EQ(SoundKitVoiceState(0).Sound, nullptr);
}

// Damaged files either fail to load with a code or load and play without
// reading outside what they hold (the sanitizer build checks the latter).
TEST_F(ModuleTest, DamagedModulesLoadSafelyOrNotAtAll) {
  DsmBuilder dsm;
  dsm.Song(3, {0, 1, 0}, 4, 64, 3, 200);
  dsm.Instrument(Square(300, 5), 8363);
  dsm.Instrument(Square(200, 7), 22050, 64, false, 0x04);
  dsm.Pattern(
      {{Note | Instr | Cmd | 0, 49, 1, 0x9, 0x01}, {Note | Instr | Cmd | 1, 60, 2, 0xE, 0x93}, {Cmd | 2, 0xE, 0x61}});
  dsm.Pattern({{Note | Instr | Vol | Cmd | 3, 70, 2, 50, 0x3, 0x10}, {Cmd | 0, 0xB, 0x00}});
  const std::vector<uint8_t> good = dsm.File();
  WriteSoundCfg(1, 8000);
  CardSettings settings{};
  ASSERT_TRUE(SoundKitReadConfig(settings) && SoundKitInit(settings));
  uint32_t seed = 1;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  int loaded = 0;
  for (int round = 0; round < 300; round++) {
    std::vector<uint8_t> file = good;
    for (int k = 0, flips = 1 + int(next(6)); k < flips; k++)
      file[12 + next(uint32_t(file.size() - 12))] = uint8_t(next(256));
    if (round % 5 == 0) file.resize(12 + next(uint32_t(file.size() - 12)));
    WriteFileBytes("fuzz.dsm", file);
    SoundKitError = 0;
    Module* m = SoundKitLoadModule("fuzz.dsm", 0);
    if (!m) {
      EXPECT_TRUE(SoundKitError == 4 || SoundKitError == 5) << round;
      continue;
    }
    loaded++;
    SoundKitSetVoices(4, 64);
    SoundKitPlayModule(m);
    for (int i = 0; i < 30; i++) VgaWaitRetrace();
    SoundKitFreeModule(m);
  }
  EXPECT_GT(loaded, 50);
}
