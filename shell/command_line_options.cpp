/*
 * Holds the option table and picks one program's rows from it. The fields steer ParseCommandLine
 * as well as the texts: an empty Value means that the option takes none, and a name without "--"
 * makes the parser accept plain arguments. A row for the game or the editor without a branch there
 * would show up in --help and still be refused as unknown. Rows appear in the help in this order,
 * and of two equal names the parser finds the first. Defaults quoted in the texts, such as 960x720
 * or 60 seconds, are plain words and must be changed together with WindowRequest and
 * VerifierSetup.
 */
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
    {"--levels", "SET", ForBoth, "play (edit) the level set SET of levels/, or a .DAT file",
     "Play the level set SET, the file levels/SET.DAT of the data directory with its own hall of fame "
     "levels/SET.HI (made on first use); BRAMBO is the shipped 80 levels. A path to a .DAT file installs "
     "it as a set of that name first. The editor makes a set it does not find as a copy of the shipped "
     "levels, all of them editable."},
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
    {"--submit", "FILE", ForGame, "send the demo FILE to the hall of fame online (with --server)",
     "Upload the demo FILE to the hall-of-fame server named by --server, print the address of the run's "
     "page and wait for its verdict: exit code 0 when the replay proved the run, 1 when it was rejected or "
     "the verdict did not come within two minutes, 2 when the server refused the upload or could not be "
     "reached. Nothing else the game does touches the network."},
    {"--server", "URL", ForGame, "the hall-of-fame server for --submit",
     "The hall-of-fame server for --submit, such as http://127.0.0.1:8028."},
    {"--listen", "ADDR:PORT", ForServer, "answer HTTP on ADDR:PORT (default 127.0.0.1:8028)",
     "Answer HTTP on the address and port ADDR:PORT; the default, 127.0.0.1:8028, is reached from this "
     "machine only (put a reverse proxy with TLS in front of it for the world)."},
    {"--dir", "DIR", ForServer, "keep the server's files in DIR (default: the working directory)",
     "The server's own folder: it holds the SQLite database by default and the verifier's scratch "
     "folders. Nothing is written elsewhere."},
    {"--db", "FILE|URL", ForServer, "the SQLite FILE (default DIR/runs.db) or a postgresql:// URL",
     "The database: an SQLite file, made on the first start, or a postgresql:// URL, for servers on "
     "several machines sharing one queue. Keep a password out of the URL (it would show in the process "
     "list): libpq reads it from PGPASSWORD or ~/.pgpass. The schema is migrated on start."},
    {"--game-data", "DIR", ForServer, "the game's data, with the sets' level files (default: the installed)",
     "The folder of the game's shipped data, as the verifier plays with it; its BRAMBO.DAT and the sets "
     "of its levels/ folder are the level files taken, and only runs played on one of them (the same "
     "digest) enter a board, the board of that set. It is only read."},
    {"--verifier", "PROGRAM", ForServer, "the game that verifies (default: bramboberry beside the server)",
     "The game program whose --verify replays the runs."},
    {"--workers", "N", ForServer, "verify N runs at a time (default: one per processor)",
     "Verify up to N runs at a time on this machine."},
    {"--verify-cpu", "SECONDS", ForServer, "processor time one replay may use (default 60)",
     "The processor time one replay may use before it is killed and the run rejected."},
    {"--verify-memory", "MIB", ForServer, "address space one replay may use (default 512)",
     "The address space, in MiB, one replay may use; 0 sets no limit (for a game built with "
     "AddressSanitizer, which reserves more than any limit)."},
    {"--verify-timeout", "SECONDS", ForServer, "wall-clock time one replay may take (default 120)",
     "The wall-clock time one replay may take. A run whose server died while verifying it is taken over "
     "by a worker, here or on another server, 5 seconds after this time has passed."},
    {"--max-retraces", "N", ForServer, "the longest game taken, in retraces (default 1000000)",
     "The longest game taken, in retraces of 1/70 s (the default is about four hours); a longer run is "
     "rejected. The replay itself is bounded by the demo's size and --verify-cpu."},
    {"--rate-limit", "N", ForServer, "submissions per minute from one address (default 10, 0: no limit)",
     "The submissions one address may make per minute (a burst of N, then one every 60/N seconds); 0 "
     "lifts the limit."},
    {"--public-url", "URL", ForServer, "this server's address as the world sees it, for links",
     "This server's address as its users reach it, such as https://scores.example.org, for the links that "
     "leave it (the watch link)."},
    {"--watch-url", "URL", ForServer, "the web build's page that plays a demo; {demo} is its address",
     "The page of the game's web build that plays a demo, such as "
     "https://play.example.org/index.html?demo={demo}; {demo} in it stands for the demo's address, "
     "URL-encoded. Without it the run pages have no watch link."},
    {"--remove", "ID", ForServer, "remove the run ID and its scores, and exit",
     "Remove the run ID with its scores from the database, and exit."},
    {"--help", "", ForAll, "show this help and exit", "Show the options and exit."},
    {"--version", "", ForAll, "show the version and exit", "Show the version and exit."},
    {"/PLUNK", "", ForEditor, "let levels 1 to 20 be edited too",
     "Let levels 1 to 20 be edited too; written exactly so, as the first argument that is no option."},
};

// What a program gets here decides what it understands: the editor's rows include /PLUNK, so its
// parser passes plain arguments on, while the game's rows hold no switch and a plain argument is a
// usage error. The table is built at program start, before main, in no fixed order relative to the
// globals of other source files; calling this from the initialiser of such a global could find the
// table not yet built.
std::vector<CommandLineOption> OptionsOf(OptionFor program) {
  // Stays empty when 'program' has no bit in common with a row, and the parser would then refuse
  // whatever starts with "--".
  std::vector<CommandLineOption> rows;
  // The values are bits, so one shared bit is enough. --window is ForBoth, 1 | 2 = 3: for the game
  // 3 & 1 = 1 takes it, for the server 3 & 4 = 0 leaves it out. --help is ForAll, 7, and passes
  // for the three programs. Comparing with == instead would lose the shared rows. Given ForBoth as
  // 'program', the result is the rows of either program, not just those they share.
  for (const CommandLineOption& row : CommandLineOptions)
    if (row.For & program) rows.push_back(row);
  // The rows are copies that belong to the caller. ParseCommandLine keeps its vector for the whole
  // parse because the row it finds is an iterator into it; the help and usage loops can use the
  // returned vector directly, since a range-for keeps it alive until the loop ends.
  return rows;
}
