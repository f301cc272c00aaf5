#include "game/startup.h"
#include "platform/host.h"

int main(int argc, char** argv) {
  HostCommandLine(argc, argv);
  return GameMain();
}
