/*
 * Gives fuzz targets a scratch directory and puts their input files there. FuzzWriteFile opens
 * relative names, so FuzzBegin must have changed directory first.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include "host/headless/headless.h"

void FuzzBegin() {
  static bool entered = false;
  if (!entered) {
    char pattern[] = "/tmp/brambo-fuzz-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
    entered = true;
  }
  HeadlessReset();
}

void FuzzWriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) std::abort();
  // Empty input still leaves an empty file behind.
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);
}
