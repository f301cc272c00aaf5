// The report of --verify: what a replayed run achieved, in words for
// people and as one JSON object for machines.
#pragma once
#include <cstdint>
#include <string>

#include "pc/demo_outcome.h"

struct DemoVerdict {
  bool Verified = false;
  std::string Reason;  // why not; empty when verified
  DemoProgram Program = DemoProgram::Game;
  bool HeaderRead = false;  // the rules and the level digest below are known
  int Rules = 0;
  uint64_t Levels = 0;  // the level file's digest the run was recorded with
  DemoOutcome Outcome;
  uint64_t Retraces = 0;  // frame starts the replay passed
};

// The lines for a person, the last one "verified" or the reason (demo.cpp).
std::string DemoReportText(const std::string& path, const DemoVerdict& verdict);
// The same as one JSON object on one line (demo.cpp with --json).
std::string DemoReportJson(const DemoVerdict& verdict);
