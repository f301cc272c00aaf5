// The real game with SDL's virtual joystick for a pad, for the pad's
// end-to-end test. It makes the FIFO "pad-commands" in the working
// directory and obeys one command a line (sent once the window is open):
//   attach | detach | axis <n> <value> | button <n> <0 or 1>
// with SDL's game-controller numbers for axes and buttons.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "game/startup.h"
#include "platform/host.h"

static SDL_Joystick* Joystick;
static int DeviceIndex = -1;

// Only a game that took up controllers has the joystick subsystem running.
static void Attach() {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    std::fprintf(stderr, "virtual pad: the game takes no controllers\n");
    return;
  }
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "Virtual pad";
  DeviceIndex = SDL_JoystickAttachVirtualEx(&desc);
  Joystick = DeviceIndex >= 0 ? SDL_JoystickOpen(DeviceIndex) : nullptr;
  if (Joystick == nullptr) std::fprintf(stderr, "virtual pad: %s\n", SDL_GetError());
}

static void Detach() {
  if (Joystick == nullptr) return;
  SDL_JoystickClose(Joystick);
  SDL_JoystickDetachVirtual(DeviceIndex);
  Joystick = nullptr;
}

static void Obey(const char* line) {
  int n = 0, value = 0;
  if (std::strncmp(line, "attach", 6) == 0) Attach();
  else if (std::strncmp(line, "detach", 6) == 0) Detach();
  else if (std::sscanf(line, "axis %d %d", &n, &value) == 2 && Joystick) SDL_JoystickSetVirtualAxis(Joystick, n, Sint16(value));
  else if (std::sscanf(line, "button %d %d", &n, &value) == 2 && Joystick) SDL_JoystickSetVirtualButton(Joystick, n, Uint8(value));
  else std::fprintf(stderr, "virtual pad: cannot obey %s", line);
}

// The script opens the FIFO once the window is there.
static void Drive() {
  std::FILE* commands = std::fopen("pad-commands", "r");
  if (commands == nullptr) return;
  char line[128];
  while (std::fgets(line, sizeof line, commands)) Obey(line);
  std::fclose(commands);
}

int main(int argc, char** argv) {
  mkfifo("pad-commands", 0600);
  std::thread(Drive).detach();
  HostCommandLine(argc, argv);
  return GameMain();
}
