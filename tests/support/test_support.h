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
// The folder that holds the built play directory's data files.
std::string PlayDir();
