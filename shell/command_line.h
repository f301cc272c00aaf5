// The options both programs take on the Linux command line, read before
// the program proper starts. One table lists them; --help and the manual
// pages (tools/man) are written from it.
#pragma once
#include <string>
#include <vector>

// How the window opens: its size in pixels, or the whole screen.
struct WindowRequest {
  int Width = 960;
  int Height = 720;
  bool Fullscreen = false;
};
extern WindowRequest RequestedWindow;  // read by the SDL host when it opens the window

// Which program takes an option: a bit each, so that a row can be for both.
enum OptionFor : unsigned {
  ForGame = 1,
  ForEditor = 2,
  ForBoth = ForGame | ForEditor,
  ForServer = 4,  // bramboberry-server, which reads them itself
  ForAll = ForBoth | ForServer
};

// One option. A name without the leading "--" is a DOS-style switch
// ("/PLUNK") that is passed on to the program as it stands.
struct CommandLineOption {
  std::string Name;    // "--window"
  std::string Value;   // what follows it ("WxH"), or empty
  unsigned For;        // ForGame, ForEditor or ForBoth
  std::string Help;    // its line in --help
  std::string Manual;  // its paragraph in the manual page, plain text
};
extern const std::vector<CommandLineOption> CommandLineOptions;

// What a program says about itself in --help and the usage.
struct ProgramText {
  std::string Command;  // "bramboberry"
  std::string Summary;  // one line under the usage
  OptionFor Program;    // whose rows of CommandLineOptions it takes
};

// The rows of CommandLineOptions that the program takes, in the table's
// order; called by the parser, --help and the manual pages' writer.
std::vector<CommandLineOption> OptionsOf(OptionFor program);

struct CommandLine {
  bool Exit = false;  // --help, --version or a bad option: end with ExitCode
  int ExitCode = 0;
  std::string DataDir;     // --data-dir, or empty
  std::string Levels;      // --levels NAME (or a level file, made absolute), or empty
  bool KeepGames = true;   // no --no-autorecord
  bool ListDemos = false;  // --list-demos
  std::vector<std::string>
      Demo;                    // --record, --playdemo, --timedemo or --verify and its file (made absolute), and --json
  std::string Submit, Server;  // --submit FILE and --server URL, or empty
  std::vector<std::string> Args;  // the program name and its DOS-style arguments
};

// Reads the program's options of CommandLineOptions (also written
// --option=value; --no-gamepad is left to the host, which reads it
// itself), sets RequestedWindow and writes the help or the version (exit
// code 0) or, for anything else starting with '-', the usage (exit code
// 2). Other arguments are passed on in Args when the program has a
// DOS-style switch, and are a usage error when it has none. Called first
// thing by both main()s.
CommandLine ParseCommandLine(int argc, const char* const* argv, const ProgramText& text);
