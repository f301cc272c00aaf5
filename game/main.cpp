#include "game/front/outcome.h"
#include "game/gamestate.h"
#include "game/startup.h"
#include "platform/command_line.h"
#include "platform/datadir.h"
#include "platform/demo.h"
#include "platform/host.h"
#ifdef BRAMBOBERRY_SUBMIT
#include "platform/submit.h"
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
  if (!EnterPlayersDataDir(line.DataDir, text.Command)) return 1;
  DemoDigestProgramState = GameStateDigest;
  DemoProgramOutcome = GameOutcome;
  DemoStart(DemoProgram::Game, line.Demo);
  return GameMain();
}
