/*
 * Runs ParseCommandLine on made-up argument lists for the game and the editor, and checks the
 * options it returns, the window it requests and what it prints. Parse gathers these into one
 * Outcome, so each test only compares fields. Help and version end with code 0, bad arguments with
 * code 2, and otherwise Exit stays false and the program may run.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace {

// The last member selects the options allowed: --submit and --no-gamepad pass for the game only,
// /PLUNK for the editor only.
const ProgramText Game{"bramboberry", "The game.", ForGame};
const ProgramText Editor{"bramboberry-editor", "The editor.", ForEditor};

struct Outcome {
  CommandLine Line;
  WindowRequest Window;
  std::string Out, Err;
};

Outcome Parse(const ProgramText& text, std::vector<const char*> args) {
  args.insert(args.begin(), "prog");
  // The parser leaves the window in this global, so it is reset first; otherwise a size from an
  // earlier case would show up in the next.
  RequestedWindow = WindowRequest();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Outcome outcome;
  outcome.Line = ParseCommandLine(int(args.size()), args.data(), text);
  outcome.Out = testing::internal::GetCapturedStdout();
  outcome.Err = testing::internal::GetCapturedStderr();
  outcome.Window = RequestedWindow;
  return outcome;
}

TEST(CommandLineTest, OptionsThatRun) {
  struct Case {
    std::vector<const char*> args;
    int width, height;
    bool fullscreen;
    std::string dataDir;
  };
  // A value may follow as its own argument or after an equals sign, and the order of options is
  // free. Without --window the size is 960 by 720.
  const Case cases[] = {
      {{}, 960, 720, false, ""},
      {{"--fullscreen"}, 960, 720, true, ""},
      {{"--window", "640x480"}, 640, 480, false, ""},
      {{"--window=320x240", "--fullscreen"}, 320, 240, true, ""},
      {{"--data-dir", "/tmp/x"}, 960, 720, false, "/tmp/x"},
      {{"--data-dir=my dir", "--window", "1920x1080"}, 1920, 1080, false, "my dir"},
      {{"--no-gamepad"}, 960, 720, false, ""},
  };
  for (const Case& c : cases) {
    const Outcome o = Parse(Game, c.args);
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_FALSE(o.Line.Exit) << o.Err;
    EXPECT_EQ(o.Window.Width, c.width);
    EXPECT_EQ(o.Window.Height, c.height);
    EXPECT_EQ(o.Window.Fullscreen, c.fullscreen);
    EXPECT_EQ(o.Line.DataDir, c.dataDir);
    // Options and their values are taken out, leaving just the program name.
    EXPECT_EQ(o.Line.Args, std::vector<std::string>{"prog"});
    EXPECT_EQ(o.Out + o.Err, "");
  }
}

// --json may stand on either side of --verify FILE, and only with it.
TEST(CommandLineTest, VerifyAndItsJson) {
  // Demo has one fixed order whatever the order typed: the option, its file, then --json.
  const std::vector<std::string> json = {"--verify", "/d/run.dem", "--json"};
  EXPECT_EQ(Parse(Game, {"--verify", "--json", "/d/run.dem"}).Line.Demo, json);
  EXPECT_EQ(Parse(Game, {"--json", "--verify=/d/run.dem"}).Line.Demo, json);
  EXPECT_EQ(Parse(Game, {"--verify", "/d/run.dem"}).Line.Demo, (std::vector<std::string>{"--verify", "/d/run.dem"}));
  // In the second case --json must not be taken as the file name that --verify lacks.
  for (const std::vector<const char*>& args : std::vector<std::vector<const char*>>{
           {"--json"}, {"--verify", "--json"}, {"--timedemo", "a.dem", "--json"}, {"--verify", "a", "--record", "b"}}) {
    const Outcome o = Parse(Game, args);
    EXPECT_TRUE(o.Line.Exit);
    EXPECT_EQ(o.Line.ExitCode, 2) << args.size();
  }
}

// --submit and --server only together, and only in the game.
TEST(CommandLineTest, SubmitNeedsItsServer) {
  const Outcome o = Parse(Game, {"--server=http://127.0.0.1:8028", "--submit", "run.dem"});
  EXPECT_FALSE(o.Line.Exit) << o.Err;
  EXPECT_EQ(o.Line.Submit, "run.dem");
  EXPECT_EQ(o.Line.Server, "http://127.0.0.1:8028");
  EXPECT_EQ(Parse(Game, {}).Line.Submit, "");
  EXPECT_EQ(Parse(Game, {"--submit", "run.dem"}).Line.ExitCode, 2);
  EXPECT_EQ(Parse(Game, {"--server", "http://h"}).Line.ExitCode, 2);
  // An empty file name counts as missing, even with a server given.
  EXPECT_EQ(Parse(Game, {"--submit=", "--server", "http://h"}).Line.ExitCode, 2);
  EXPECT_EQ(Parse(Editor, {"--submit", "run.dem", "--server", "http://h"}).Line.ExitCode, 2);
  EXPECT_EQ(Parse(Game, {"--listen", "127.0.0.1:1"}).Line.ExitCode, 2);  // the server's, not the game's
}

TEST(CommandLineTest, HelpAndVersionEndTheProgramWell) {
  // Parsing ends at --help, so the unknown option after it is not reported.
  const Outcome help = Parse(Editor, {"--fullscreen", "--help", "--bogus"});
  EXPECT_TRUE(help.Line.Exit);
  EXPECT_EQ(help.Line.ExitCode, 0);
  // Searching backwards from position 0 can match only at the start, so this tests that the output
  // begins with the usage line.
  EXPECT_EQ(help.Out.rfind("Usage: bramboberry-editor [OPTION]... [/PLUNK]\n", 0), 0u) << help.Out;
  for (const char* option : {"--fullscreen", "--window WxH", "--data-dir DIR", "--version", "/PLUNK"})
    EXPECT_NE(help.Out.find(option), std::string::npos) << option;
  const Outcome version = Parse(Game, {"--version"});
  EXPECT_TRUE(version.Line.Exit);
  EXPECT_EQ(version.Line.ExitCode, 0);
  EXPECT_EQ(version.Out, std::string("bramboberry ") + BRAMBOBERRY_VERSION + "\n");
}

TEST(CommandLineTest, BadArgumentsGiveTheUsageAndCode2) {
  // 319 and 239 are one below the smallest size, 320 by 240. An empty --window= does not take the
  // next argument as its value, and options that are plain switches refuse one. The game takes no
  // arguments besides options, so /PLUNK and extra fail too.
  const std::vector<std::vector<const char*>> cases = {
      {"--bogus"},
      {"-f"},
      {"-"},
      {"--window"},
      {"--window", "640"},
      {"--window", "640x"},
      {"--window", "640x480x"},
      {"--window", "319x240"},
      {"--window", "640x239"},
      {"--window", "99999x480"},
      {"--window", "123456x480"},
      {"--data-dir"},
      {"--data-dir="},
      {"--fullscreen=yes"},
      {"--help=1"},
      {"/PLUNK"},
      {"extra"},
      {"--window=", "640x480"},
  };
  for (const auto& args : cases) {
    const Outcome o = Parse(Game, args);
    SCOPED_TRACE(std::string(args[0]) + (args.size() > 1 ? std::string(" ") + args[1] : ""));
    EXPECT_TRUE(o.Line.Exit);
    EXPECT_EQ(o.Line.ExitCode, 2);
    // The usage goes to standard error here, whereas --help prints it to standard output.
    EXPECT_EQ(o.Out, "");
    EXPECT_NE(o.Err.find("Usage: bramboberry [OPTION]..."), std::string::npos) << o.Err;
  }
}

TEST(CommandLineTest, TheEditorKeepsItsDosArguments) {
  const Outcome o = Parse(Editor, {"--window", "800x600", "/PLUNK", "", "--data-dir", "d", "x"});
  EXPECT_FALSE(o.Line.Exit) << o.Err;
  // What is not an option keeps its order, the empty argument included, even with options standing
  // in between.
  EXPECT_EQ(o.Line.Args, (std::vector<std::string>{"prog", "/PLUNK", "", "x"}));
  EXPECT_EQ(o.Line.DataDir, "d");
  EXPECT_EQ(Parse(Editor, {"/PLUNK", "--bogus"}).Line.ExitCode, 2);
  EXPECT_EQ(Parse(Editor, {"--no-gamepad"}).Line.ExitCode, 2);  // the editor has no pads
}

}  // namespace
