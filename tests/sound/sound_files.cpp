/*
 * Builds WAV, SOUND.CFG and DSM data byte by byte for the sound tests, and measures what the
 * headless host captured. A DsmBuilder's Song, Instrument and Pattern each fill a payload and pass
 * it to Chunk, which appends it to Body, so the order of calls is the order in the file. File then
 * puts the RIFF header in front and leaves Body as it was.
 */
#include "tests/sound/sound_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/data/settings.h"
#include "game/sound/sound.h"
#include "host/headless/headless.h"
#include "soundkit/soundkit.h"

// Stores the low 16 bits of x, low byte first. It overwrites and doesn't grow v, so v must already
// hold at + 2 bytes.
static void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = uint8_t(x);
  v[at + 1] = uint8_t(x >> 8);
}
static void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  Put16(v, at, x & 0xFFFF);
  Put16(v, at + 2, x >> 16);
}
static void Append(std::vector<uint8_t>& v, const void* p, size_t n) {
  v.insert(v.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
}

// The channels and bits go into the header alone; the data bytes are taken as they come, so a test
// can declare any layout over the same data.
std::vector<uint8_t> WavBytes(uint32_t rate, const std::vector<uint8_t>& data, uint16_t channels, uint16_t bits) {
  std::vector<uint8_t> w(44);
  std::memcpy(&w[0], "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 data bytes make a 48-byte file and a size of
  // 40.
  Put32(w, 4, uint32_t(36 + data.size()));
  std::memcpy(&w[8], "WAVEfmt ", 8);
  Put32(w, 16, 16);
  Put16(w, 20, 1);
  Put16(w, 22, channels);
  Put32(w, 24, rate);
  Put32(w, 28, rate * channels * bits / 8);
  Put16(w, 32, channels * bits / 8);
  Put16(w, 34, bits);
  std::memcpy(&w[36], "data", 4);
  Put32(w, 40, uint32_t(data.size()));
  Append(w, data.data(), data.size());
  return w;
}

void WriteSoundCfg(uint8_t cardType, uint16_t rate) {
  WriteFileBytes("SOUND.CFG", {cardType, 0, 0x20, 0x02, 7, 1, uint8_t(rate), uint8_t(rate >> 8)});
}

// The id must have four characters. No pad byte follows an odd length, so 3 bytes of data take 11
// in Body.
void DsmBuilder::Chunk(const char* id, const std::vector<uint8_t>& data) {
  Append(Body, id, 4);
  std::vector<uint8_t> length(4);
  Put32(length, 0, uint32_t(data.size()));
  Append(Body, length.data(), 4);
  Append(Body, data.data(), data.size());
}

// The order count is stored as given, not taken from the list. The list may hold at most 128
// entries, the room between byte 64 and the end.
void DsmBuilder::Song(uint16_t orders, const std::vector<uint8_t>& orderList, uint16_t voices, uint8_t amplification,
                      uint8_t speed, uint8_t tempo, uint8_t globalVolume) {
  std::vector<uint8_t> song(192, 0);
  Put16(song, 36, orders);
  Put16(song, 42, voices);
  song[44] = globalVolume;
  song[45] = amplification;
  song[46] = speed;
  song[47] = tempo;
  for (int v = 0; v < 16; v++) song[48 + v] = 0x40;
  std::fill(song.begin() + 64, song.end(), 0xFF);
  std::copy(orderList.begin(), orderList.end(), song.begin() + 64);
  Chunk("SONG", song);
}

void DsmBuilder::Instrument(const std::vector<uint8_t>& data, uint16_t rate, uint8_t volume, bool loop, uint8_t flags) {
  std::vector<uint8_t> inst(64, 0);
  inst[13] = uint8_t(flags | (loop ? 1 : 0));
  inst[15] = volume;
  Put32(inst, 16, uint32_t(data.size()));
  Put32(inst, 24, loop ? uint32_t(data.size()) : 0);
  Put16(inst, 32, rate);
  // The period that goes with the rate, rounded down: 8363 gives 428. The rate must not be 0.
  Put16(inst, 34, uint16_t(3579364 / rate));
  Append(inst, data.data(), data.size());
  Chunk("INST", inst);
}

void DsmBuilder::Pattern(const std::vector<std::vector<uint8_t>>& rows) {
  std::vector<uint8_t> patt(2);
  for (const auto& row : rows) {
    Append(patt, row.data(), row.size());
    patt.push_back(0);
  }
  // The length counts its own two bytes: one empty row gives 3.
  Put16(patt, 0, uint32_t(patt.size()));
  Chunk("PATT", patt);
}

std::vector<uint8_t> DsmBuilder::File() const {
  // Sized once: growing a 12-byte vector here sets off a false
  // -Warray-bounds in GCC 12 at -O3.
  std::vector<uint8_t> f(12 + Body.size());
  std::memcpy(&f[0], "RIFF", 4);
  Put32(f, 4, uint32_t(Body.size() + 4));
  std::memcpy(&f[8], "DSMF", 4);
  std::copy(Body.begin(), Body.end(), f.begin() + 12);
  return f;
}

Level CapturedLevel(double fromSeconds, double toSeconds) {
  const std::vector<int16_t>& audio = HeadlessAudio();
  int rate = HeadlessAudioRate();
  // Whole frames are counted before doubling for stereo, so a range starts on a left sample: 0.05
  // s at 44100 Hz is frame 2205, index 4410.
  size_t from = std::min(audio.size(), size_t(fromSeconds * rate) * 2);
  size_t to = std::min(audio.size(), size_t(toSeconds * rate) * 2);
  return MeasureLevel(audio.data() + from, to > from ? to - from : 0);
}

// Effects and music are let go before the kit is shut down, and the globals are reset so that the
// next test doesn't inherit them.
void SoundTest::TearDown() {
  FreeEffects();
  StopMusic();
  SoundKitDone();
  NextVoice = 0;
  LastEffect = 0;
  SoundOn = true;
  HeadlessTest::TearDown();
}
