// bramboberry-server's command line: defaults, values and refusals.
#include <gtest/gtest.h>

#include "server/options.h"

namespace {

// Checks what ParseServerOptions makes of good and bad argument lists. Parse puts a program name
// in front, as argv[0] is not an option, and captures both output streams around the call to keep
// printed text out of the test log. The tests then judge only the returned ServerOptions.
ServerOptions Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "bramboberry-server");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const ServerOptions o = ParseServerOptions(int(args.size()), args.data());
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return o;
}

TEST(ServerOptions, DefaultsAndValues) {
  const ServerOptions d = Parse({"--dir", "/srv/b"});
  EXPECT_FALSE(d.Exit);
  EXPECT_EQ(d.ListenHost, "127.0.0.1");
  EXPECT_EQ(d.ListenPort, 8028);
  // The default database path follows --dir.
  EXPECT_EQ(d.Db, "/srv/b/runs.db");
  EXPECT_GE(d.Workers, 1);
  EXPECT_EQ(d.RateLimit, 10);
  // Values may follow "=" or come as the next argument. The brackets keep the colons of ::1 apart
  // from the port and are dropped from ListenHost.
  const ServerOptions o = Parse({"--listen=[::1]:9000", "--db", "postgresql://u@db/b", "--workers", "3", "--rate-limit",
                                 "0", "--verify-memory", "0", "--remove", "12"});
  EXPECT_FALSE(o.Exit);
  EXPECT_EQ(o.ListenHost, "::1");
  EXPECT_EQ(o.ListenPort, 9000);
  EXPECT_EQ(o.Db, "postgresql://u@db/b");
  EXPECT_EQ(o.Workers, 3);
  EXPECT_EQ(o.RateLimit, 0);
  EXPECT_EQ(o.MemoryMiB, 0);
  EXPECT_EQ(o.Remove, 12);
}

TEST(ServerOptions, BadOnesGiveTheUsageAndCode2) {
  // 65536 is one past the highest port, and "2x" starts like a number but does not end as one.
  const std::vector<std::vector<const char*>> cases = {
      {"--bogus"},         {"extra"},          {"--listen", "8028"}, {"--listen", "h:65536"},
      {"--listen", "h:x"}, {"--workers", "0"}, {"--workers", "-1"},  {"--workers", "2x"},
      {"--verify-cpu"},    {"--db="},          {"--remove", "0"},    {"--submit", "a.dem"},
      {"--fullscreen"},
  };
  for (const auto& args : cases) {
    const ServerOptions o = Parse(args);
    EXPECT_TRUE(o.Exit) << args[0];
    EXPECT_EQ(o.ExitCode, 2) << args[0];
  }
}

}  // namespace
