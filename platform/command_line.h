// The options both programs take on the Linux command line, read before
// the program proper starts.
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

// What a program says about itself in --help and the usage.
struct ProgramText {
  std::string Command;      // "bramboberry"
  std::string Summary;      // one line under the usage
  std::string Switch;       // a DOS-style switch it passes on ("/PLUNK"), or empty
  std::string SwitchHelp;
};

struct CommandLine {
  bool Exit = false;              // --help, --version or a bad option: end with ExitCode
  int ExitCode = 0;
  std::string DataDir;            // --data-dir, or empty
  std::vector<std::string> Demo;  // --record, --playdemo, --timedemo or --verify and its file (made absolute), and --json
  std::vector<std::string> Args;  // the program name and its DOS-style arguments
};

// Reads --help, --version, --fullscreen, --window WxH, --data-dir DIR, the
// demo options (--verify [--json] FILE among them) and --no-gamepad (left to the host, which reads it itself)
// (also written --option=value), sets RequestedWindow and writes the help
// or the version (exit code 0) or, for anything else starting with '-',
// the usage (exit code 2). Other arguments are passed on in Args when the
// program has a switch, and are a usage error when it has none. Called
// first thing by both main()s.
CommandLine ParseCommandLine(int argc, const char* const* argv, const ProgramText& text);
