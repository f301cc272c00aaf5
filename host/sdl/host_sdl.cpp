// The SDL host: the window that shows mode 13h, the keyboard and mouse,
// and the clock. How the picture is laid out and drawn is in
// host_sdl_present.cpp.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "host/sdl/host_sdl.h"
#include "host/sdl/host_sdl_keys.h"
#include "host/sdl/host_sdl_pad.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pause.h"
#include "pc/vga.h"
#include "shell/command_line.h"
#include "shell/screenshot.h"
#include "shell/screenshots.h"
#include "shell/window.h"

namespace {

SDL_Window* Window;
double MotionRestX, MotionRestY;                   // fractions of driver units
std::vector<SDL_Event> HeldBack;                   // key events kept for a later retrace, in order
bool PressUnseen[128];                             // a key's press handed over, not yet seen by a frame
uint64_t PressWaitCalls[128], PressRetraces[128];  // when it was handed over
bool PointerPending;                               // a placed pointer waits for the focus
int PointerX, PointerY;                            // driver units
// The desktop pointer where it was last seen over the window, whether
// relative motion came since, and a jump of it that waits to be told from
// a mouse's motion.
int DesktopX, DesktopY;
bool RelativeMotionSeen, JumpPending;

uint64_t MonotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

void ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  PresentLayout();
}

void Capture(bool on) {
  if (MouseDriverIsAbsolute()) return;
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
  X11PointerInWindow(Window, DesktopX, DesktopY);  // where the focus found it is no jump
  JumpPending = false;
}

// A spot of the window to the driver's units over the picture.
void MouseAtWindowPoint(int x, int y) {
  const SDL_Rect area = PictureInWindow();
  MachineHostEvent(
      HostEvent{HostEventKind::MouseTo, (x - area.x) * 640 / area.w, (y - area.y) * ScreenHeight / area.h});
}

// Tablets, touch screens, remote desktops and `xdotool mousemove` place
// the desktop pointer without the relative motion that a mouse reports
// with its moves (on X11 the server alone knows where it went), so while the mouse is captured a pointer that moved
// with no relative motion, then or in the next pump, is followed to its
// place over the picture; the driver's limits apply as to any motion.
void FollowJumpingPointer() {
  if (!SDL_GetRelativeMouseMode()) return;
  int x, y;
  if (!X11PointerInWindow(Window, x, y)) return;
  const bool moved = x != DesktopX || y != DesktopY;
  DesktopX = x;
  DesktopY = y;
  if (RelativeMotionSeen) {
    JumpPending = false;
  } else if (JumpPending) {
    MouseAtWindowPoint(x, y);
    JumpPending = moved;
  } else {
    JumpPending = moved;
  }
  RelativeMotionSeen = false;
}

void HandleKey(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& key = event.keysym;
  if (SdlIsScreenshotKey(key.scancode)) {
    if (event.type == SDL_KEYDOWN && !event.repeat) SaveScreenshot();
    return;
  }
  if (key.scancode == SDL_SCANCODE_PAUSE) {  // no key of the PC's: it pauses and resumes
    if (event.type == SDL_KEYDOWN && !event.repeat) {
      if (MachinePaused())
        MachineEndPause();
      else
        MachineRequestPause();
    }
    return;
  }
  if (event.type == SDL_KEYDOWN && key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT)) {
    if (!event.repeat) ToggleFullscreen();
    return;
  }
  uint8_t scanCode, character;
  if (!SdlKeyToPc(key, scanCode, character)) return;
  if (event.type == SDL_KEYDOWN) {
    MachineHostEvent(HostEvent{HostEventKind::Key, scanCode, character});
  } else {
    MachineHostEvent(HostEvent{HostEventKind::Key, scanCode | 0x80, 0});
  }
}

// The editor follows the desktop pointer, and so does the game when the
// mouse is not captured; a captured mouse moves by its relative motion.
void HandleMotion(const SDL_MouseMotionEvent& motion) {
  if (MouseDriverIsAbsolute() || !SDL_GetRelativeMouseMode()) {
    MouseAtWindowPoint(motion.x, motion.y);
    return;
  }
  RelativeMotionSeen = true;
  const SDL_Rect area = PictureInWindow();
  MotionRestX += double(motion.xrel) * 640 / area.w;
  MotionRestY += double(motion.yrel) * ScreenHeight / area.h;
  const int dx = int(MotionRestX), dy = int(MotionRestY);
  MotionRestX -= dx;
  MotionRestY -= dy;
  if (dx != 0 || dy != 0) MachineHostEvent(HostEvent{HostEventKind::MouseMove, dx, dy});
}

// The desktop pointer to the driver's spot of the picture: the middle of
// the window pixels that show it, so that the motion the warp reports
// maps back to the same spot.
void WarpPointer() {
  const SDL_Rect area = PictureInWindow();
  SDL_WarpMouseInWindow(Window, area.x + (PointerX * area.w + area.w / 2) / 640,
                        area.y + (PointerY * area.h + area.h / 2) / ScreenHeight);
  PointerPending = false;
}

void HandleWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Capture(true);
      if (PointerPending) WarpPointer();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Capture(false);
      MachineRequestPause();
      break;
    case SDL_WINDOWEVENT_MINIMIZED: MachineRequestPause(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: PresentLayout(); break;
    case SDL_WINDOWEVENT_EXPOSED: PresentExposed(); break;
    default: break;
  }
}

void SetIcon() {
  const std::vector<uint32_t>& pixels = WindowIconPixels();
  if (pixels.empty()) return;
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), WindowIconWidth(), WindowIconHeight(),
                                         32, WindowIconWidth() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(Window, icon);
  SDL_FreeSurface(icon);
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key); break;
    case SDL_MOUSEMOTION: HandleMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
        MachineHostEvent(HostEvent{HostEventKind::Button, event.button.button == SDL_BUTTON_LEFT ? 0 : 1,
                                   event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0});
      }
      break;
    case SDL_WINDOWEVENT: HandleWindow(event.window); break;
    case SDL_QUIT:  // the close button, or Ctrl-C in the terminal
      MachineHostEvent(HostEvent{HostEventKind::Close, 0, 0});
      break;
    default: PadEvent(event); break;
  }
}

// The game reads its keys as held or not, once a frame, between two
// retrace waits. A press and its release handed over before the program
// has run through a frame would never be seen held: a quick tap, or keys
// the desktop delivers late and all at once, as after the focus comes
// back. Such a release, and whatever else that key does after it, waits
// until a retrace wait has passed since the press (or, in the menus that
// wait for keys without one, two retraces).
bool PressSeen(uint8_t scanCode) {
  return !PressUnseen[scanCode] || MachineWaitRetraceCalls() != PressWaitCalls[scanCode] ||
         MachineRetraces() >= PressRetraces[scanCode] + 2;
}

bool MustWait(const SDL_Event& event, const std::vector<SDL_Event>& waiting) {
  uint8_t scanCode, character;
  if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || !SdlKeyToPc(event.key.keysym, scanCode, character))
    return false;
  for (const SDL_Event& earlier : waiting)
    if (earlier.key.keysym.scancode == event.key.keysym.scancode) return true;
  // While the PC stands still no retrace passes, and a press went to the
  // pause or the screen over it, not to the program: nothing to wait for.
  if (event.type == SDL_KEYUP && !PressSeen(scanCode) && !MachinePaused()) return true;
  PressUnseen[scanCode] = event.type == SDL_KEYDOWN;
  PressWaitCalls[scanCode] = MachineWaitRetraceCalls();
  PressRetraces[scanCode] = MachineRetraces();
  return false;
}

}  // namespace

// Counted from the first call, which may come before main.
static uint64_t Start() {
  static const uint64_t start = MonotonicNs();
  return start;
}

uint64_t HostNow() { return MonotonicNs() - Start(); }

// Sleeps on the clock alone: SDL's own event wait oversleeps by
// milliseconds. Waits are never longer than a frame, so an event that
// comes during one is taken at most a frame late.
bool HostWaitUntil(uint64_t deadline) {
  if (Window != nullptr) {
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  }
  HostSleepUntil(deadline);
  return false;
}

void HostSleepUntil(uint64_t deadline) {
  const uint64_t wake = Start() + deadline;
  const timespec until{time_t(wake / 1000000000u), long(wake % 1000000000u)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
  }
}

void HostPumpEvents() {
  if (Window == nullptr) return;
  std::vector<SDL_Event> events;
  events.swap(HeldBack);
  SDL_Event event;
  while (SDL_PollEvent(&event)) events.push_back(event);
  for (const SDL_Event& e : events) {
    if (MustWait(e, HeldBack)) {
      HeldBack.push_back(e);
    } else {
      HandleEvent(e);
    }
  }
  FollowJumpingPointer();
  PadMotion();
}

uint64_t HostTimeOfDay() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  const uint64_t seconds = uint64_t(local.tm_hour) * 3600 + uint64_t(local.tm_min) * 60 + uint64_t(local.tm_sec);
  return seconds * 1000000000u + uint64_t(now.tv_nsec);
}

bool HostOpenScreen() {
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SYSTEM_SCALE, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Without a display SDL falls back to drivers that show nothing; a
  // window nobody can see is no window, unless it was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible =
      driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  if (invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  const Uint32 fullscreen = RequestedWindow.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  Window =
      SDL_CreateWindow(WindowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, RequestedWindow.Width,
                       RequestedWindow.Height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | fullscreen);
  if (Window != nullptr) SetIcon();
  if (Window == nullptr || !PresentOpen(Window)) {
    HostCloseScreen();
    return false;
  }
  SDL_SetWindowMinimumSize(Window, ScreenWidth, ScreenHeight * 6 / 5);
  if (MouseDriverIsAbsolute())
    SDL_ShowCursor(SDL_DISABLE);
  else
    PadStart();  // the game's: the editor follows the desktop pointer
  return true;
}

void HostCloseScreen() {
  PadStop();
  PresentClose();
  if (Window != nullptr) SDL_DestroyWindow(Window);
  Window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HostPointerPlaced(int x, int y) {
  PointerX = x;
  PointerY = y;
  PointerPending = true;
  if (Window != nullptr && (SDL_GetWindowFlags(Window) & SDL_WINDOW_INPUT_FOCUS)) WarpPointer();
}

void HostTextWritten(const std::string&) {}
