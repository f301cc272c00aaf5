#include "game/gamestate.h"
#include "game/startup.h"
#include "shell/command_line.h"
#include "shell/datadir.h"
#include "levels/levelfile.h"
#include "pc/demo.h"
#include "pc/host.h"

int main(int argc, char** argv) {
  const ProgramText text{"bramboberry", "Shooting Bramboberry, a bat-and-ball game from the DOS days.", ForGame};
  const CommandLine line = ParseCommandLine(argc, argv, text);
  if (line.Exit) return line.ExitCode;
  HostCommandLine(argc, argv);
  if (!EnterPlayersDataDir(line.DataDir, LevelFileName, text.Command)) return 1;
  GameDemoSetUp();
  DemoStart(DemoProgram::Game, line.Demo);
  return GameMain();
}
