// Recording a demo where it cannot go: a full disk is said once and the
// program ends with exit code 1; a FIFO is refused before anything starts.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "game/gamestate.h"
#include "game/startup.h"
#include "host/headless/headless.h"
#include "pc/demo.h"
#include "tests/faults/program_run.h"

using DemoFilesTest = GameFilesTest;

namespace {

// The game recorded into 'path', left with Escape on the title screen.
ProgramRun RecordInto(const std::string& path) {
  return RunInChild([path] {
    alarm(20);  // a program held by the FIFO is held for good
    for (uint64_t r = 200; r < 2000; r += 50) HeadlessAt(r, [] { HeadlessKeyDown(0x01, 27); });
    DemoDigestProgramState = GameStateDigest;
    DemoStart(DemoProgram::Game, {"--record", path});
    GameMain();
  });
}

}  // namespace

TEST_F(DemoFilesTest, AFullDiskIsSaidOnceAndEndsWithExitCode1) {
  const ProgramRun run = RecordInto("/dev/full");
  ASSERT_TRUE(WIFEXITED(run.Status)) << run.Describe();
  EXPECT_EQ(WEXITSTATUS(run.Status), 1) << run.Describe();
  EXPECT_EQ(std::count(run.Lines.begin(), run.Lines.end(),
                       "Cannot write the demo /dev/full: No space left on device; it will not be whole."),
            1)
      << run.Describe();
  EXPECT_TRUE(run.EndsWithExitText()) << run.Describe();
}

TEST_F(DemoFilesTest, AFifoIsRefusedBeforeTheProgramStarts) {
  ASSERT_EQ(mkfifo("demo.fifo", 0644), 0);
  const ProgramRun run = RecordInto(WorkDir + "/demo.fifo");
  ASSERT_TRUE(WIFEXITED(run.Status)) << run.Describe();
  EXPECT_EQ(WEXITSTATUS(run.Status), 2) << run.Describe();
  EXPECT_EQ(run.Lines, std::vector<std::string>{"Cannot write the demo " + WorkDir + "/demo.fifo: it is not a file."});
}
