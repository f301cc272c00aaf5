// The verifier: the game's own --verify, run on a submitted demo in a child
// process of its own under limits, so that a hostile demo can cost no more
// than a bounded amount of processor time, memory, disk and waiting.
#pragma once
#include <cstdint>
#include <string>

struct VerifierSetup {
  std::string Program;   // the game's executable
  std::string GameData;  // the game's data with the official BRAMBO.DAT, only read
  std::string WorkDir;   // where each replay gets a scratch folder of its own
  int CpuSeconds = 60;
  int64_t MemoryBytes = 512ll << 20;  // 0: no limit
  int TimeoutSeconds = 120;           // wall clock
  int64_t MaxRetraces = 0;            // the longest game taken (0: any); a replay is bounded by its demo's size
};

// How the child ended and what it printed.
struct VerifierRun {
  bool Started = false;   // false: no child could be made (Error says why)
  bool TimedOut = false;  // killed at the wall-clock timeout
  int ExitCode = -1;      // when it exited
  int Signal = 0;         // when a signal ended it (SIGXCPU, SIGKILL at the CPU limit)
  std::string Output;     // standard output, at most 1 MiB
  std::string Error;      // the last of standard error, or why it did not start
};

// Writes 'demo' into a fresh scratch folder under WorkDir, runs
// "Program --data-dir GameData --no-autorecord --verify --json
// FILE" there with the
// limits, waits for it (or kills it at the timeout) and removes the
// folder. Called by the workers, from many threads at once.
VerifierRun RunVerifier(const VerifierSetup& setup, const std::string& demo);
