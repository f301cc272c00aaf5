/*
 * Reads the command line of a program into a CommandLine, with the option table deciding which
 * names it accepts and which take a value. ParseCommandLine goes through the arguments once: it
 * looks up the name, fetches the value, then acts on it in one long chain of branches. Window
 * options go straight into the global RequestedWindow, the others into the result. Help, version
 * and errors set Exit, which the caller must check before it uses the rest.
 */
#include "shell/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

WindowRequest RequestedWindow;

// rfind from position 0 tests the start of the name alone, so this is true for "/PLUNK" and false
// for "--window".
static bool IsSwitch(const CommandLineOption& row) { return row.Name.rfind("--", 0) != 0; }

static void WriteUsage(std::FILE* out, const ProgramText& text) {
  std::string switches;
  for (const CommandLineOption& row : OptionsOf(text.Program))
    if (IsSwitch(row)) switches += " [" + row.Name + "]";
  std::fprintf(out, "Usage: %s [OPTION]...%s\n", text.Command.c_str(), switches.c_str());
}

static void WriteHelp(const ProgramText& text) {
  WriteUsage(stdout, text);
  std::printf("%s\n\n", text.Summary.c_str());
  for (const CommandLineOption& row : OptionsOf(text.Program)) {
    const std::string shown = row.Value.empty() ? row.Name : row.Name + " " + row.Value;
    // Names are padded to 16 columns: "--playdemo FILE" has 15 and fits, a longer one pushes its
    // text to the right.
    std::printf("  %-16s  %s\n", shown.c_str(), row.Help.c_str());
  }
  std::printf(
      "\nWithout --data-dir the files are kept in the working directory when it holds\n"
      "a BRAMBO.DAT, else in $XDG_DATA_HOME/bramboberry (~/.local/share/bramboberry).\n");
}

// "640x480": both at least the picture's 320 x 240, at most 16384.
static bool ParseSize(const std::string& value, WindowRequest& window) {
  int width = 0, height = 0;
  char end = 0;
  // %c catches anything after the height: "640x480a" gives 3 and is refused. Five digits at most
  // keep the numbers within int; "123456x480" stops at the 6 and gives 1.
  if (std::sscanf(value.c_str(), "%5dx%5d%c", &width, &height, &end) != 2) return false;
  // Checked before 'window' is touched, so a bad size leaves it as it was.
  if (width < 320 || height < 240 || width > 16384 || height > 16384) return false;
  window.Width = width;
  window.Height = height;
  return true;
}

CommandLine ParseCommandLine(int argc, const char* const* argv, const ProgramText& text) {
  CommandLine line;
  line.Args.push_back(argc > 0 ? argv[0] : text.Command);
  // Marks 'line' as finished with exit code 2 and returns a copy, so each caller can write "return
  // bad(...)".
  const auto bad = [&](const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", text.Command.c_str(), why.c_str());
    WriteUsage(stderr, text);
    std::fprintf(stderr, "Try '%s --help' for more information.\n", text.Command.c_str());
    line.Exit = true;
    line.ExitCode = 2;
    return line;
  };
  const std::vector<CommandLineOption> options = OptionsOf(text.Program);
  bool passesArguments = false;
  // One switch row is enough to let plain arguments through to Args.
  for (const CommandLineOption& row : options) passesArguments |= IsSwitch(row);
  bool json = false;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i], value;
    // Without '=' this is npos, and the name is the whole argument.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const auto row = std::find_if(options.begin(), options.end(),
                                  [&](const CommandLineOption& option) { return option.Name == name; });
    // A switch is not an option here; it comes through as a plain argument.
    const bool known = row != options.end() && !IsSwitch(*row);
    const bool demo = name == "--record" || name == "--playdemo" || name == "--timedemo" || name == "--verify";
    const bool takesValue = known && !row->Value.empty();
    // Another program's option is as unknown here as a made-up one.
    if (arg.rfind("--", 0) == 0 && !known) return bad("unknown option '" + arg + "'");
    // "--window=640x480" becomes the name "--window" and the value "640x480". Behind an option
    // without a value the '=' stays in 'arg', matches no branch and ends as an unknown option.
    if (takesValue && equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg = name;
    } else if (takesValue) {
      // --verify --json FILE reads as it is written.
      if (arg == "--verify" && i + 1 < argc && std::string(argv[i + 1]) == "--json") {
        json = true;
        ++i;
      }
      if (i + 1 >= argc) return bad("option '" + arg + "' needs a value");
      // The next argument is taken as it stands, even if it starts with "--".
      value = argv[++i];
    }
    if (arg == "--help") {
      WriteHelp(text);
      // Ends at once, so the arguments after it are not checked.
      line.Exit = true;
      return line;
    } else if (arg == "--version") {
      std::printf("%s %s\n", text.Command.c_str(), BRAMBOBERRY_VERSION);
      line.Exit = true;
      return line;
    } else if (arg == "--fullscreen") {
      RequestedWindow.Fullscreen = true;
    } else if (arg == "--window") {
      if (!ParseSize(value, RequestedWindow)) return bad("'" + value + "' is no window size (WxH, at least 320x240)");
    } else if (demo) {
      if (value.empty()) return bad("option '" + arg + "' needs a demo file");
      if (!line.Demo.empty()) return bad("only one of --record, --playdemo, --timedemo and --verify can be given");
      // The program moves into its data directory before the demo is opened.
      if (value[0] != '/') {
        // getcwd allocates the buffer here, hence the free. If it fails, the path stays relative.
        char* here = getcwd(nullptr, 0);
        if (here != nullptr) value = std::string(here) + "/" + value;
        std::free(here);
      }
      line.Demo = {arg, value};
    } else if (arg == "--submit" || arg == "--server") {
      if (value.empty()) return bad("option '" + arg + "' needs a value");
      (arg == "--submit" ? line.Submit : line.Server) = value;
    } else if (arg == "--no-autorecord") {
      line.KeepGames = false;
    } else if (arg == "--list-demos") {
      line.ListDemos = true;
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--no-gamepad") {
    } else if (arg == "--levels") {
      if (value.empty()) return bad("option '--levels' needs a set name or a level file");
      // A level file is found from here; the program then moves into its data directory.
      if (value.find('/') != std::string::npos && value[0] != '/') {
        // A value without a slash is a set name and stays as it is; "sets/MY.DAT" gets the working
        // directory in front.
        char* here = getcwd(nullptr, 0);
        if (here != nullptr) value = std::string(here) + "/" + value;
        std::free(here);
      }
      line.Levels = value;
    } else if (arg == "--data-dir") {
      if (value.empty()) return bad("option '--data-dir' needs a directory");
      line.DataDir = value;
    } else if (arg.empty() || arg[0] != '-') {
      if (!passesArguments) return bad("unexpected argument '" + arg + "'");
      line.Args.push_back(arg);
    } else {
      return bad("unknown option '" + arg + "'");
    }
  }
  // Unequal means that exactly one of the two was given.
  if (line.Submit.empty() != line.Server.empty()) return bad("--submit and --server go together");
  // Checked after the loop, so --json may stand before or after --verify.
  if (json && (line.Demo.empty() || line.Demo[0] != "--verify")) return bad("--json goes with --verify");
  // Appended last, so Demo reads {"--verify", path, "--json"}.
  if (json) line.Demo.push_back("--json");
  return line;
}
