// Shared by the suites: every test starts on a freshly reset headless PC
// in an empty working directory of its own.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string WorkDir;  // the current directory during the test
 private:
  std::string OldDir;
};

// Whole-file helpers for the working directory.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);
// A full disk, as far as this process is concerned: while it lives, no
// file grows beyond 'bytes' (a write past that fails, with no signal).
class DiskFull {
 public:
  explicit DiskFull(uint64_t bytes);
  ~DiskFull();
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  uint64_t OldLimit;
  void (*OldHandler)(int);
};

// The folder that holds the built play directory's data files.
std::string PlayDir();
