// The sound kit's files met as FIFOs, folders, devices and 2 GiB sparse
// files: nothing waits, nothing is measured wrong, and no more is read
// than the format can use.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <tuple>

#include "pc/dos.h"
#include "soundkit/records.h"
#include "soundkit/soundkit.h"
#include "tests/faults/program_run.h"

namespace fs = std::filesystem;

namespace {

enum class Kind { Fifo, Folder, DevZero, DevUrandom, Sparse };

struct KindCase {
  const char* Name;
  Kind What;
};

const KindCase Kinds[] = {{"Fifo", Kind::Fifo},
                          {"Folder", Kind::Folder},
                          {"LinkToDevZero", Kind::DevZero},
                          {"LinkToDevUrandom", Kind::DevUrandom},
                          {"Sparse2GiB", Kind::Sparse}};

enum class File { Effect, Music, CardSettings };

struct FileCase {
  const char* Name;
  File Which;
  const char* FileName;
  std::vector<uint8_t> SparseStart;  // the bytes before the hole
  std::string Missing, Sparse;       // what the child reports: as a missing file, and for the sparse file
};

void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

// The canonical header of 1000 samples at 22000 Hz; the file then goes on
// for 2 GiB of nothing.
std::vector<uint8_t> WavHeader() {
  std::vector<uint8_t> h(44, 0);
  std::memcpy(&h[0], "RIFF", 4);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  h[16] = 16;
  h[20] = 1;
  h[22] = 1;
  PutLe32(h, 24, 22000);
  h[34] = 8;
  std::memcpy(&h[36], "data", 4);
  PutLe32(h, 40, 1000);
  return h;
}

// A module that says it is 2 GiB long, and is: of empty chunks.
std::vector<uint8_t> DsmHeader() {
  std::vector<uint8_t> h(12, 0);
  std::memcpy(&h[0], "RIFF", 4);
  PutLe32(h, 4, 0x7FFFFFF0);
  std::memcpy(&h[8], "DSMF", 4);
  return h;
}

const FileCase Files[] = {
    {"Effect", File::Effect, "boing.wav", WavHeader(), "error 3", "1000 samples"},
    {"Music", File::Music, "BRAMBO.DSM", DsmHeader(), "error 3", "error 5"},
    {"CardSettings", File::CardSettings, "SOUND.CFG", {}, "no settings", "settings"},
};

// What the kit makes of the file, and the most memory the child ever held.
void LoadAndReport(File which, const std::string& name) {
  alarm(20);  // a kit stuck on a FIFO is stuck for good
  std::string result;
  switch (which) {
    case File::Effect: {
      Sample* sample = SoundKitLoadWav(name, 0);
      result = sample ? std::to_string(sample->Length) + " samples" : "error " + std::to_string(SoundKitError);
      SoundKitFreeSample(sample);
      break;
    }
    case File::Music: {
      Module* module = SoundKitLoadModule(name, 0);
      result = module ? "loaded" : "error " + std::to_string(SoundKitError);
      SoundKitFreeModule(module);
      break;
    }
    case File::CardSettings: {
      CardSettings settings;
      result = SoundKitReadConfig(settings) ? "settings" : "no settings";
      break;
    }
  }
  DosWriteLine(result);
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  DosWriteLine(std::to_string(usage.ru_maxrss / 1024));  // MiB
  DosExit(0);
}

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.Name; }
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.Name; }

class HostileSoundFileTest : public HeadlessTest,
                             public ::testing::WithParamInterface<std::tuple<FileCase, KindCase>> {};

TEST_P(HostileSoundFileTest, CountsAsMissingOrIsReadWithinBounds) {
  const FileCase& f = std::get<0>(GetParam());
  const KindCase& k = std::get<1>(GetParam());
  switch (k.What) {
    case Kind::Fifo: ASSERT_EQ(mkfifo(f.FileName, 0644), 0); break;
    case Kind::Folder: fs::create_directory(f.FileName); break;
    case Kind::DevZero: fs::create_symlink("/dev/zero", f.FileName); break;
    case Kind::DevUrandom: fs::create_symlink("/dev/urandom", f.FileName); break;
    case Kind::Sparse:
      WriteFileBytes(f.FileName, f.SparseStart);
      fs::resize_file(f.FileName, uint64_t(2) << 30);
      break;
  }
  const ProgramRun run = RunInChild([&] { LoadAndReport(f.Which, f.FileName); });
  ASSERT_TRUE(run.ExitedWith0()) << run.Describe();
  ASSERT_EQ(run.Lines.size(), 2u) << run.Describe();
  EXPECT_EQ(run.Lines[0], k.What == Kind::Sparse ? f.Sparse : f.Missing);
  EXPECT_LT(std::stol(run.Lines[1]), 256) << "MiB held";
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<FileCase, KindCase>>& info) {
  return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
}

INSTANTIATE_TEST_SUITE_P(Files, HostileSoundFileTest,
                         ::testing::Combine(::testing::ValuesIn(Files), ::testing::ValuesIn(Kinds)), CaseName);

}  // namespace
