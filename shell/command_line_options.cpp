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
    {"--verify", "FILE", ForBoth, "replay the demo FILE without a window and report what it achieved",
     "Replay the demo FILE on a virtual clock, without a window or a sound device, and report what the run "
     "achieved: the program's and the rules' versions, the level file's digest, every player's name, final "
     "score, last level and lives, the hall-of-fame places taken and the game time, then \"verified\" or "
     "why not. Exit status 0 only for a run that replays as recorded, 1 when it goes out of step or its "
     "input runs out, 2 when the file is refused. A replay proves that these inputs give this result, not "
     "that a person played them at full speed."},
    {"--json", "", ForBoth, "with --verify: the report as one JSON object",
     "With --verify: write the report as exactly one JSON object on standard output."},
    {"--list-demos", "", ForGame, "list the games kept in demos/ and exit",
     "List the games kept in demos/ of the data directory, oldest first, with the date, the players, their "
     "scores and the levels reached, and exit."},
    {"--no-autorecord", "", ForGame, "keep no demo of the games played",
     "Keep no demo of the games played in demos/ of the data directory (the line autorecord = off in "
     "$XDG_CONFIG_HOME/bramboberry/demos.txt does the same for every run)."},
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
