#include <string>
#include <vector>

#include "game/gamestate.h"
#include "game/startup.h"
#include "platform/demo.h"
#include "platform/host.h"

int main(int argc, char** argv) {
  HostCommandLine(argc, argv);
  DemoDigestProgramState = GameStateDigest;
  DemoStart(DemoProgram::Game, std::vector<std::string>(argv + 1, argv + argc));
  return GameMain();
}
