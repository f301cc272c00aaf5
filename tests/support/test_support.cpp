/*
 * Gives each test a temporary directory and a reset headless PC, and offers file helpers and a
 * file size limit. What SetUp and the DiskFull constructor change for the whole process, the
 * current directory, the limit and the signal handler, is saved first and put back by TearDown and
 * the destructor.
 */
#include "tests/support/test_support.h"

#include "pc/level_set.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/headless/headless.h"
#include "pc/demo.h"

void HeadlessTest::SetUp() {
  char pattern[] = "/tmp/brambo-test-XXXXXX";
  // mkdtemp writes the name it chose over the X's, so the pattern must be a writable array.
  const char* dir = mkdtemp(pattern);
  ASSERT_NE(dir, nullptr);
  WorkDir = dir;
  OldDir = std::filesystem::current_path().string();
  std::filesystem::current_path(WorkDir);
  HeadlessReset();
  RulesVersion = NewestRulesVersion;  // a test of older rules sets them itself
  CurrentLevelSet = LevelSet();       // the shipped levels, as a run starts with
}

void HeadlessTest::TearDown() {
  // Leaves the directory before deleting it; with the error code passed in, a failed removal
  // doesn't throw.
  std::filesystem::current_path(OldDir);
  std::error_code ignored;
  std::filesystem::remove_all(WorkDir, ignored);
}

// A file that can't be opened gives the same empty result as an empty one.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

DiskFull::DiskFull(uint64_t bytes) {
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  OldLimit = limit.rlim_cur;
  limit.rlim_cur = bytes;
  // By default this signal ends the process; ignored, it lets the write fail with an error
  // instead.
  OldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
}

DiskFull::~DiskFull() {
  rlimit limit;
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = OldLimit;
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, OldHandler);
}

std::string PlayDir() { return PLAY_DIR; }
