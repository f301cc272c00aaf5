// The SDL host's picture: how mode 13h is laid out in the window and
// shown. Only what looks different from the last shown picture is
// converted and sent (nothing at all when nothing does). With a GPU: the
// changed rows through the DAC into a streaming texture, an integer
// upscale with nearest pixels into a target texture, then a linear scale
// to the largest 4:3 rectangle of the window. Without one the picture is
// scaled on the processor straight into the window's own surface, each
// screen pixel the area average of the picture pixels it covers, and only
// the changed bands of screen rows are sent.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/picture_changes.h"
#include "host/picture_scale.h"
#include "host/sdl/host_sdl.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/vga.h"

namespace {

SDL_Window* Window;
SDL_Renderer* Renderer;
SDL_Texture* ScreenTexture;   // 320x200, the DAC colours
SDL_Texture* UpscaleTexture;  // an integer multiple of it
int UpscaleX, UpscaleY;
bool Software;                  // no GPU: the picture is scaled straight into the window's surface
SDL_Rect Picture;               // the 4:3 rectangle, in drawable pixels from the top left
int LayoutWidth, LayoutHeight;  // the drawable size it was laid out for
int ShownHeight;                // of the drawable's rows, the ones the window shows
bool RedrawAll = true;          // the whole window, borders too, whatever changed
ShownPicture Shown;
// Without a GPU: the scale steps of the picture's columns and rows, and
// each picture row scaled to the picture's width, in the surface's format
// (a screen row across an edge between picture rows blends two of them).
std::vector<ScaleStep> Columns, Rows;
std::vector<uint32_t> ScaledRows;
// What one more rectangle to send costs, in picture pixels sent instead.
constexpr int RectOverhead = 32;

void DrawableSize(int& width, int& height) {
  if (!Software) {
    SDL_GetRendererOutputSize(Renderer, &width, &height);
    return;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(Window);
  width = surface != nullptr ? surface->w : ScreenWidth;
  height = surface != nullptr ? surface->h : ScreenHeight;
}

// OpenGL counts its rows from the bottom of the window.
bool DrawsBottomUp() {
  SDL_RendererInfo info;
  return Renderer != nullptr && SDL_GetRendererInfo(Renderer, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0;
}

void UpdateLayout() {
  int width, height;
  DrawableSize(width, height);
  LayoutWidth = width;
  LayoutHeight = height;
  // Without a window manager a change to or from full screen never
  // happens, though SDL takes it as done and keeps the full screen's
  // size: the window shows only the part of the drawable that the X
  // server gave it.
  int shownWidth = width, shownHeight = height;
  if (X11WindowSize(Window, shownWidth, shownHeight)) {
    shownWidth = std::min(shownWidth, width);
    shownHeight = std::min(shownHeight, height);
  }
  ShownHeight = shownHeight;
  Picture.w = std::max(1, std::min(shownWidth, shownHeight * 4 / 3));
  Picture.h = std::max(1, std::min(shownHeight, shownWidth * 3 / 4));
  Picture.x = (shownWidth - Picture.w) / 2;
  Picture.y = (shownHeight - Picture.h) / 2;
  RedrawAll = true;
  if (Software) {
    Columns = AreaScale(ScreenWidth, Picture.w);
    Rows = AreaScale(ScreenHeight, Picture.h);
    ScaledRows.assign(size_t(Picture.w) * ScreenHeight, 0);
    return;
  }
  const int scaleX = std::max(1, (Picture.w + ScreenWidth - 1) / ScreenWidth);
  const int scaleY = std::max(1, (Picture.h + ScreenHeight - 1) / ScreenHeight);
  if (UpscaleTexture != nullptr && scaleX == UpscaleX && scaleY == UpscaleY) return;
  if (UpscaleTexture != nullptr) SDL_DestroyTexture(UpscaleTexture);
  UpscaleX = scaleX;
  UpscaleY = scaleY;
  UpscaleTexture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ScreenWidth * scaleX,
                                     ScreenHeight * scaleY);
  SDL_SetTextureScaleMode(UpscaleTexture, SDL_ScaleModeLinear);
}

// Without a GPU every copy counts: the changed pixels of the picture are
// scaled once each, then the screen pixels that show them are written and
// sent, rectangle by rectangle.
bool DrawIntoWindow(const ChangedRows& changed, const uint8_t* frame, const uint8_t* dac) {
  SDL_Surface* surface = SDL_GetWindowSurface(Window);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i)
    colours[i] =
        SDL_MapRGB(surface->format, DacTo8Bit(dac[i * 3]), DacTo8Bit(dac[i * 3 + 1]), DacTo8Bit(dac[i * 3 + 2]));
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (RedrawAll) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const size_t width = size_t(Picture.w);
  for (int y = 0; y < ScreenHeight; ++y) {
    const RowSpan span = changed[size_t(y)];
    if (span.Left == span.Right) continue;
    int from, to;
    ScreenRange(span.Left, span.Right, ScreenWidth, Picture.w, from, to);
    ScaleRow(frame + y * ScreenWidth, colours, Columns, from, to, &ScaledRows[size_t(y) * width]);
  }
  std::vector<SDL_Rect> sent;
  for (const PictureRect& rect : ChangedRects(changed, RectOverhead)) {
    int left, right, top, bottom;
    ScreenRange(rect.Left, rect.Right, ScreenWidth, Picture.w, left, right);
    ScreenRange(rect.Top, rect.Bottom, ScreenHeight, Picture.h, top, bottom);
    for (int y = top; y < bottom; ++y) {
      const ScaleStep step = Rows[size_t(y)];
      uint32_t* out =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + (Picture.y + y) * surface->pitch) +
          Picture.x + left;
      const uint32_t* source = &ScaledRows[size_t(step.Source) * width + size_t(left)];
      if (step.Weight == 0)
        std::memcpy(out, source, size_t(right - left) * 4);
      else
        MixRows(source, source + width, step.Weight, right - left, out);
    }
    sent.push_back({Picture.x + left, Picture.y + top, right - left, bottom - top});
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (RedrawAll) return SDL_UpdateWindowSurface(Window) == 0;
  return SDL_UpdateWindowSurfaceRects(Window, sent.data(), int(sent.size())) == 0;
}

bool DrawWithRenderer(const ChangedRows& changed, const uint8_t* frame, const uint8_t* dac) {
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = 0xFF000000u | uint32_t(DacTo8Bit(dac[i * 3])) << 16 | uint32_t(DacTo8Bit(dac[i * 3 + 1])) << 8 |
                 DacTo8Bit(dac[i * 3 + 2]);
  }
  static uint32_t converted[ScreenWidth * ScreenHeight];
  for (const PictureRect& rect : ChangedRects(changed, RectOverhead)) {
    for (int y = rect.Top; y < rect.Bottom; ++y) {
      for (int x = rect.Left; x < rect.Right; ++x) converted[y * ScreenWidth + x] = colours[frame[y * ScreenWidth + x]];
    }
    const SDL_Rect area{rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top};
    if (SDL_UpdateTexture(ScreenTexture, &area, &converted[rect.Top * ScreenWidth + rect.Left], ScreenWidth * 4) != 0)
      return false;
  }
  SDL_SetRenderTarget(Renderer, UpscaleTexture);
  SDL_RenderCopy(Renderer, ScreenTexture, nullptr, nullptr);
  SDL_SetRenderTarget(Renderer, nullptr);
  SDL_SetRenderDrawColor(Renderer, 0, 0, 0, 255);
  SDL_RenderClear(Renderer);
  SDL_Rect target = Picture;
  if (DrawsBottomUp()) target.y += LayoutHeight - ShownHeight;  // the shown rows are the drawable's last
  SDL_RenderCopy(Renderer, UpscaleTexture, nullptr, &target);
  SDL_RenderPresent(Renderer);
  return true;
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

bool PresentOpen(SDL_Window* window) {
  Window = window;
  const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
  const bool driverChosen = driver != nullptr;
  // SDL's own software renderer draws into the window's surface: that is
  // sent as it is, not once more through OpenGL.
  if (driverChosen && SDL_strcasecmp(driver, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Software = !driverChosen && !HasGpuRenderNode();
  if (!Software) Renderer = SDL_CreateRenderer(Window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (Renderer != nullptr && !driverChosen && RunsOnSoftwareGl()) {
    SDL_DestroyRenderer(Renderer);
    Renderer = nullptr;
    Software = true;
  }
  if (Software) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // else the window's surface is drawn through OpenGL
    if (SDL_GetWindowSurface(Window) == nullptr) return false;
  } else {
    if (Renderer == nullptr) return false;
    ScreenTexture =
        SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, ScreenWidth, ScreenHeight);
    if (ScreenTexture == nullptr) return false;
    SDL_SetTextureScaleMode(ScreenTexture, SDL_ScaleModeNearest);
  }
  UpdateLayout();
  return true;
}

void PresentClose() {
  if (UpscaleTexture != nullptr) SDL_DestroyTexture(UpscaleTexture);
  if (ScreenTexture != nullptr) SDL_DestroyTexture(ScreenTexture);
  if (Renderer != nullptr) SDL_DestroyRenderer(Renderer);
  UpscaleTexture = ScreenTexture = nullptr;
  Renderer = nullptr;
  Window = nullptr;
}

void PresentLayout() {
  if (Window != nullptr) UpdateLayout();
}

void PresentExposed() { RedrawAll = true; }

SDL_Rect PictureInWindow() {
  int windowW, windowH, drawableW, drawableH;
  SDL_GetWindowSize(Window, &windowW, &windowH);
  DrawableSize(drawableW, drawableH);
  const double fx = double(windowW) / std::max(1, drawableW), fy = double(windowH) / std::max(1, drawableH);
  return SDL_Rect{int(Picture.x * fx), int(Picture.y * fy), std::max(1, int(Picture.w * fx)),
                  std::max(1, int(Picture.h * fy))};
}

void HostPresent() {
  if (Window == nullptr) return;
  if (Software) {
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (surface != nullptr && (surface->w != LayoutWidth || surface->h != LayoutHeight)) UpdateLayout();
  }
  uint8_t frame[ScreenWidth * ScreenHeight];
  MachineShownFrame(frame);
  const uint8_t* dac = VgaDacTable();
  ChangedRows changed;
  if (!TakeChangedRows(Shown, RedrawAll, frame, dac, changed)) return;
  // What could not be drawn is drawn whole next time.
  RedrawAll = !(Software ? DrawIntoWindow(changed, frame, dac) : DrawWithRenderer(changed, frame, dac));
}
