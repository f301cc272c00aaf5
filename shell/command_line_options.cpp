#include "shell/command_line.h"

// Every option of both programs. A new option is a new row here and a case
// in ParseCommandLine (or its host's reader); --help and the manual pages
// follow by themselves.
const std::vector<CommandLineOption> CommandLineOptions = {
    {"--fullscreen", "", ForBoth, "start on the whole screen (Alt+Enter switches)",
     "Start on the whole screen; Alt+Enter switches between it and the window."},
    {"--window", "WxH", ForBoth, "open a window of W x H pixels (default 960x720)",
     "Open a window of W by H pixels, at least 320x240 (the default is 960x720)."},
    {"--data-dir", "DIR", ForBoth, "keep settings, scores and levels in DIR",
     "Use DIR as the data directory, made when missing, instead of the one chosen as told under FILES."},
    {"--record", "FILE", ForBoth, "write everything the player does to the demo FILE",
     "Run as usual and write every input to the demo FILE."},
    {"--playdemo", "FILE", ForBoth, "play the demo FILE in the window (Escape stops it)",
     "Replay the demo FILE in the window; Escape stops it. The replay runs in a scratch copy of the data "
     "files and never changes them."},
    {"--timedemo", "FILE", ForBoth, "play the demo FILE without a window, as fast as it goes",
     "Replay the demo FILE without a window, as fast as it goes, and print the retraces, the time, the "
     "frames a second and the final state's digest."},
    {"--no-gamepad", "", ForGame, "leave game controllers alone", "Leave game controllers alone."},
    {"--help", "", ForBoth, "show this help and exit", "Show the options and exit."},
    {"--version", "", ForBoth, "show the version and exit", "Show the version and exit."},
    {"/PLUNK", "", ForEditor, "let levels 1 to 20 be edited too",
     "Let levels 1 to 20 be edited too; written exactly so, as the first argument that is no option."},
};

std::vector<CommandLineOption> OptionsOf(OptionFor program) {
  std::vector<CommandLineOption> rows;
  for (const CommandLineOption& row : CommandLineOptions)
    if (row.For & program) rows.push_back(row);
  return rows;
}
