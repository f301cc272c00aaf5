#include "game/gamestate.h"
#include "game/startup.h"
#include "platform/command_line.h"
#include "platform/controls_file.h"
#include "platform/datadir.h"
#include "platform/demo.h"
#include "platform/host.h"

int main(int argc, char** argv) {
  const ProgramText text{"bramboberry", "Shooting Bramboberry, a bat-and-ball game from the DOS days.", "", ""};
  const CommandLine line = ParseCommandLine(argc, argv, text);
  if (line.Exit) return line.ExitCode;
  HostCommandLine(argc, argv);
  if (!EnterPlayersDataDir(line.DataDir, text.Command)) return 1;
  DemoDigestProgramState = GameStateDigest;
  DemoStart(DemoProgram::Game, line.Demo);
  LoadControls();
  return GameMain();
}
