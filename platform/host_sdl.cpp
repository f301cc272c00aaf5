// The SDL host: the window that shows mode 13h, the keyboard and mouse,
// and the clock. The picture goes the sharp way: 8-bit screen, 32-bit
// through the DAC, streaming texture, integer upscale with nearest pixels
// into a target texture, then a linear scale to the largest 4:3 rectangle
// of the window. Without a GPU one nearest scale, row by row, straight into
// the window's surface, does it all.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/command_line.h"
#include "platform/dos.h"
#include "platform/host.h"
#include "platform/host_sdl.h"
#include "platform/host_sdl_pad.h"
#include "platform/machine.h"
#include "platform/screenshot.h"
#include "platform/vga.h"
#include "platform/window.h"

namespace {

SDL_Window* Window;
SDL_Renderer* Renderer;
SDL_Texture* ScreenTexture;   // 320x200, the DAC colours
SDL_Texture* UpscaleTexture;  // an integer multiple of it
std::vector<int> SourceColumn;  // without a GPU: for each shown column, the screen column it shows
bool ClearWindow = true;        // without a GPU: the borders need painting
int UpscaleX, UpscaleY;
SDL_Rect Picture;             // the 4:3 rectangle, in drawable pixels
int LayoutWidth, LayoutHeight;  // the drawable size it was laid out for
bool Software;                // no GPU: the picture is scaled straight into the window's surface
bool Dirty = true;
uint8_t LastFrame[ScreenWidth * ScreenHeight];
uint8_t LastDac[768];
double MotionRestX, MotionRestY;  // fractions of driver units
bool PointerPending;              // a placed pointer waits for the focus
int PointerX, PointerY;           // driver units

uint64_t MonotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

void DrawableSize(int& width, int& height) {
  if (!Software) {
    SDL_GetRendererOutputSize(Renderer, &width, &height);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(Window);
  width = surface != nullptr ? surface->w : ScreenWidth;
  height = surface != nullptr ? surface->h : ScreenHeight;
}

void UpdateLayout() {
  int width, height;
  DrawableSize(width, height);
  LayoutWidth = width;
  LayoutHeight = height;
  Picture.w = std::min(width, height * 4 / 3);
  Picture.h = std::min(height, width * 3 / 4);
  Picture.x = (width - Picture.w) / 2;
  Picture.y = (height - Picture.h) / 2;
  const int scaleX = std::max(1, (Picture.w + ScreenWidth - 1) / ScreenWidth);
  const int scaleY = std::max(1, (Picture.h + ScreenHeight - 1) / ScreenHeight);
  if (Software) {
    ClearWindow = true;
    SourceColumn.resize(size_t(std::max(1, Picture.w)));
    for (size_t x = 0; x < SourceColumn.size(); ++x) SourceColumn[x] = int(x * ScreenWidth / SourceColumn.size());
  } else if (UpscaleTexture == nullptr || scaleX != UpscaleX || scaleY != UpscaleY) {
    if (UpscaleTexture != nullptr) SDL_DestroyTexture(UpscaleTexture);
    UpscaleX = scaleX;
    UpscaleY = scaleY;
    UpscaleTexture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       ScreenWidth * scaleX, ScreenHeight * scaleY);
    SDL_SetTextureScaleMode(UpscaleTexture, SDL_ScaleModeLinear);
  }
  Dirty = true;
}

// Without a GPU every copy counts: the picture is scaled row by row, each
// screen row once, straight into the window's own surface.
void DrawIntoWindow(const uint8_t* frame, const uint8_t* dac) {
  SDL_Surface* surface = SDL_GetWindowSurface(Window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return;
  if (surface->w != LayoutWidth || surface->h != LayoutHeight) UpdateLayout();
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] = SDL_MapRGB(surface->format, DacTo8Bit(dac[i * 3]), DacTo8Bit(dac[i * 3 + 1]), DacTo8Bit(dac[i * 3 + 2]));
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (ClearWindow) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const int width = int(SourceColumn.size());
  uint8_t* previous = nullptr;
  int previousSource = -1;
  for (int y = 0; y < Picture.h; ++y) {
    uint8_t* row = static_cast<uint8_t*>(surface->pixels) + (Picture.y + y) * surface->pitch + Picture.x * 4;
    const int source = y * ScreenHeight / Picture.h;
    if (source == previousSource) {
      std::memcpy(row, previous, size_t(width) * 4);
    } else {
      const uint8_t* line = frame + source * ScreenWidth;
      uint32_t* out = reinterpret_cast<uint32_t*>(row);
      for (int x = 0; x < width; ++x) out[x] = colours[line[SourceColumn[size_t(x)]]];
    }
    previous = row;
    previousSource = source;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (ClearWindow) SDL_UpdateWindowSurface(Window);
  else SDL_UpdateWindowSurfaceRects(Window, &Picture, 1);
  ClearWindow = false;
}

void Draw(const uint8_t* frame, const uint8_t* dac) {
  if (Software) {
    DrawIntoWindow(frame, dac);
    return;
  }
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = 0xFF000000u | uint32_t(DacTo8Bit(dac[i * 3])) << 16 | uint32_t(DacTo8Bit(dac[i * 3 + 1])) << 8 |
                 DacTo8Bit(dac[i * 3 + 2]);
  }
  void* pixels;
  int pitch;
  if (SDL_LockTexture(ScreenTexture, nullptr, &pixels, &pitch) == 0) {
    for (int y = 0; y < ScreenHeight; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
      for (int x = 0; x < ScreenWidth; ++x) row[x] = colours[frame[y * ScreenWidth + x]];
    }
    SDL_UnlockTexture(ScreenTexture);
  }
  SDL_SetRenderTarget(Renderer, UpscaleTexture);
  SDL_RenderCopy(Renderer, ScreenTexture, nullptr, nullptr);
  SDL_SetRenderTarget(Renderer, nullptr);
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  SDL_RenderCopy(Renderer, UpscaleTexture, nullptr, &Picture);
  SDL_RenderPresent(Renderer);
}

// The picture rectangle in window coordinates, where mouse events are.
SDL_Rect PictureInWindow() {
  int windowW, windowH, drawableW, drawableH;
  SDL_GetWindowSize(Window, &windowW, &windowH);
  DrawableSize(drawableW, drawableH);
  const double fx = double(windowW) / std::max(1, drawableW), fy = double(windowH) / std::max(1, drawableH);
  return SDL_Rect{int(Picture.x * fx), int(Picture.y * fy), std::max(1, int(Picture.w * fx)),
                  std::max(1, int(Picture.h * fy))};
}

void SaveScreenshot() {
  for (int number = 1; number <= 9999; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "SHOT%04d.PNG", number);
    if (DosFileExists(name)) continue;
    uint8_t frame[ScreenWidth * ScreenHeight];
    MachineShownFrame(frame);
    WriteIndexedPng(name, frame, ScreenWidth, ScreenHeight, VgaDacTable());
    return;
  }
}

void ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Capture(bool on) {
  if (!MouseDriverIsAbsolute()) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void HandleKey(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& key = event.keysym;
  if (SdlIsScreenshotKey(key.scancode)) {
    if (event.type == SDL_KEYDOWN && !event.repeat) SaveScreenshot();
    return;
  }
  if (event.type == SDL_KEYDOWN && key.scancode == SDL_SCANCODE_RETURN && (key.mod & KMOD_ALT)) {
    if (!event.repeat) ToggleFullscreen();
    return;
  }
  uint8_t scanCode, character;
  if (!SdlKeyToPc(key, scanCode, character)) return;
  if (event.type == SDL_KEYDOWN) {
    MachineKeyEvent(scanCode, character);
  } else {
    MachineKeyEvent(uint8_t(scanCode | 0x80), 0);
  }
}

void HandleMotion(const SDL_MouseMotionEvent& motion) {
  const SDL_Rect area = PictureInWindow();
  if (MouseDriverIsAbsolute()) {
    MachineMouseAt((motion.x - area.x) * 640 / area.w, (motion.y - area.y) * ScreenHeight / area.h);
    return;
  }
  if (!SDL_GetRelativeMouseMode()) return;
  MotionRestX += double(motion.xrel) * 640 / area.w;
  MotionRestY += double(motion.yrel) * ScreenHeight / area.h;
  const int dx = int(MotionRestX), dy = int(MotionRestY);
  MotionRestX -= dx;
  MotionRestY -= dy;
  if (dx != 0 || dy != 0) MachineMouseMotion(dx, dy);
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
    case SDL_WINDOWEVENT_FOCUS_LOST: Capture(false); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateLayout(); break;
    case SDL_WINDOWEVENT_EXPOSED:
      Dirty = true;
      ClearWindow = true;
      break;
    default: break;
  }
}

void SetIcon() {
  const std::vector<uint32_t>& pixels = WindowIconPixels();
  if (pixels.empty()) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), WindowIconWidth(),
                                                         WindowIconHeight(), 32, WindowIconWidth() * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(Window, icon);
  SDL_FreeSurface(icon);
}

// OpenGL emulated on the processor (Mesa's llvmpipe, as under Xvfb) is
// slower and far less even than drawing into the window's surface ourselves.
bool RunsOnSoftwareGl() {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(Renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned GlRenderer = 0x1F01;
  const char* name = getString ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
  return name != nullptr && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"));
}

// Without a GPU render node OpenGL can only be emulated on the processor:
// such a machine draws into the window's surface, before Mesa and
// its LLVM are loaded at all (they would stay resident, some 50 MiB).
bool HasGpuRenderNode() {
  for (int node = 128; node < 192; ++node) {
    char path[32];
    std::snprintf(path, sizeof path, "/dev/dri/renderD%d", node);
    if (access(path, F_OK) == 0) return true;
  }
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
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: HandleKey(event.key); break;
      case SDL_MOUSEMOTION: HandleMotion(event.motion); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
          MachineMouseButton(event.button.button == SDL_BUTTON_LEFT ? 0 : 1, event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case SDL_WINDOWEVENT: HandleWindow(event.window); break;
      case SDL_QUIT: MachineWindowClosed(); break;  // the close button, or Ctrl-C in the terminal
      default: PadEvent(event); break;
    }
  }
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
  const bool invisible = driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  if (invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  const Uint32 fullscreen = RequestedWindow.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  Window = SDL_CreateWindow(WindowTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            RequestedWindow.Width, RequestedWindow.Height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | fullscreen);
  if (Window != nullptr) SetIcon();
  const bool driverChosen = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
  Software = !driverChosen && !HasGpuRenderNode();
  if (Window != nullptr && !Software) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (Renderer != nullptr && !driverChosen && RunsOnSoftwareGl()) {
    SDL_DestroyRenderer(Renderer);
    Renderer = nullptr;
    Software = true;
  }
  if (Software) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // else the window's surface is drawn through OpenGL
  } else if (Renderer != nullptr) {
    ScreenTexture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth,
                                      ScreenHeight);
  }
  if (Window == nullptr || (Software ? SDL_GetWindowSurface(Window) == nullptr : ScreenTexture == nullptr)) {
    HostCloseScreen();
    return false;
  }
  if (!Software) SDL_SetTextureScaleMode(ScreenTexture, SDL_ScaleModeNearest);
  SDL_SetWindowMinimumSize(Window, ScreenWidth, ScreenHeight * 6 / 5);
  if (MouseDriverIsAbsolute()) SDL_ShowCursor(SDL_DISABLE);
  else PadStart();  // the game's: the editor follows the desktop pointer
  UpdateLayout();
  return true;
}

void HostCloseScreen() {
  PadStop();
  if (UpscaleTexture != nullptr) SDL_DestroyTexture(UpscaleTexture);
  if (ScreenTexture != nullptr) SDL_DestroyTexture(ScreenTexture);
  if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
  if (Window != nullptr) SDL_DestroyWindow(Window);
  UpscaleTexture = ScreenTexture = nullptr;
  Renderer = nullptr;
  Window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HostPresent() {
  if (Window == nullptr) return;
  uint8_t frame[ScreenWidth * ScreenHeight];
  MachineShownFrame(frame);
  const uint8_t* dac = VgaDacTable();
  if (!Dirty && std::memcmp(frame, LastFrame, sizeof frame) == 0 && std::memcmp(dac, LastDac, sizeof LastDac) == 0) {
    return;
  }
  std::memcpy(LastFrame, frame, sizeof frame);
  std::memcpy(LastDac, dac, sizeof LastDac);
  Dirty = false;
  Draw(frame, dac);
}

void HostPointerPlaced(int x, int y) {
  PointerX = x;
  PointerY = y;
  PointerPending = true;
  if (Window != nullptr && (SDL_GetWindowFlags(Window) & SDL_WINDOW_INPUT_FOCUS)) WarpPointer();
}

void HostTextWritten(const std::string&) {}
