// The real game with SDL's virtual joystick for a pad, for the pad's
// end-to-end test. It makes the FIFO "pad-commands" in the working
// directory and obeys one command a line (sent once the window is open):
//   attach | detach | use <pad> | axis <n> <value> | button <n> <0 or 1>
// with SDL's game-controller numbers for axes and buttons. Axes and buttons
// are those of the pad attached last, or of the one chosen by "use" (0 is
// the first still attached); detach pulls out that pad.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "game/startup.h"
#include "pc/host.h"

static std::vector<SDL_Joystick*> Pads;
static size_t Current;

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
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (joystick == nullptr) {
    std::fprintf(stderr, "virtual pad: %s\n", SDL_GetError());
    return;
  }
  Pads.push_back(joystick);
  Current = Pads.size() - 1;
}

// A virtual device is detached by its device index, which counts all
// joysticks now attached.
static void Detach() {
  if (Current >= Pads.size()) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(Pads[Current]);
  SDL_JoystickClose(Pads[Current]);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  Pads.erase(Pads.begin() + long(Current));
  Current = Pads.empty() ? 0 : Pads.size() - 1;
}

static void Obey(const char* line) {
  int n = 0, value = 0;
  SDL_Joystick* pad = Current < Pads.size() ? Pads[Current] : nullptr;
  if (std::strncmp(line, "attach", 6) == 0)
    Attach();
  else if (std::strncmp(line, "detach", 6) == 0)
    Detach();
  else if (std::sscanf(line, "use %d", &n) == 1)
    Current = size_t(n);
  else if (std::sscanf(line, "axis %d %d", &n, &value) == 2 && pad)
    SDL_JoystickSetVirtualAxis(pad, n, Sint16(value));
  else if (std::sscanf(line, "button %d %d", &n, &value) == 2 && pad)
    SDL_JoystickSetVirtualButton(pad, n, Uint8(value));
  else
    std::fprintf(stderr, "virtual pad: cannot obey %s", line);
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
