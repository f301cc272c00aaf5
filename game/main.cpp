/*
 * Starts the game: it reads the command line, enters the data folder and the level set, sets up
 * the demo code and hands over to GameMain. The current directory is read only after both have
 * been entered, and the demos folder is named from it.
 */
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "game/front/outcome.h"
#include "game/gamestate.h"
#include "game/startup.h"
#include "levels/levelfile.h"
#include "pc/demo.h"
#include "pc/demo_keep.h"
#include "pc/host.h"
#include "shell/autorecord.h"
#include "shell/command_line.h"
#include "shell/controls_file.h"
#include "shell/datadir.h"
#include "shell/levelsets.h"
#ifdef BRAMBOBERRY_SUBMIT
#include "shell/submit.h"
#endif

int main(int argc, char** argv) {
  const ProgramText text{"bramboberry", "Shooting Bramboberry, a bat-and-ball game from the DOS days.", ForGame};
  const CommandLine line = ParseCommandLine(argc, argv, text);
  if (line.Exit) return line.ExitCode;
#ifdef BRAMBOBERRY_SUBMIT
  // Only here does the game reach the network, and then it does nothing else.
  if (!line.Submit.empty()) return SubmitDemo(line.Submit, line.Server);
#endif
  HostCommandLine(argc, argv);
  if (!EnterPlayersDataDir(line.DataDir, LevelFileName, text.Command)) return 1;
  if (!EnterLevelSet(line.Levels, false, text.Command)) return 2;
  // Given a null buffer, getcwd allocates the path itself, hence the free below. If it fails, "."
  // is used and freeing null does nothing.
  char* here = getcwd(nullptr, 0);
  const std::string demos = std::string(here != nullptr ? here : ".") + "/demos";
  std::free(here);
  if (line.ListDemos) return DemoListKept(demos);
  if (line.KeepGames && AutoRecordWanted()) DemoKeepGamesIn(demos);
  GameDemoSetUp();
  DemoStart(DemoProgram::Game, line.Demo);
  LoadControls();
  return GameMain();
}
