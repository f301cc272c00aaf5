// The web host: the page's canvas shows mode 13h, the page's key and mouse
// events come in through a queue, and the clock is the browser's. The
// program's waits sleep through Asyncify, so the browser runs its own
// events, paints and plays sound while the game sits in WaitRetrace or a
// key wait, and the game code stays as it is. host_web.js is the page's side.
#include <emscripten.h>

#include <cmath>
#include <vector>

#include "host/event_queue.h"
#include "host/picture_changes.h"
#include "host/web/host_web.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/vga.h"
#include "shell/window.h"

namespace {

double MotionRestX, MotionRestY;  // fractions of driver units
bool ScreenOpen;
bool RedrawAll = true;
ShownPicture Shown;
uint32_t Rgba[ScreenWidth * ScreenHeight];  // the picture as the canvas holds it
// What one more rectangle handed to the page costs, in pixels sent instead.
constexpr int RectOverhead = 2048;

}  // namespace

// Sleeps for 'ms' milliseconds in the browser's event loop; an event
// queued meanwhile ends the sleep early when 'wakeOnEvent' is set.
EM_JS(void, WebSleep, (double ms, int wakeOnEvent),
      { Asyncify.handleSleep(function(wakeUp) { WebHost.sleep(ms, wakeOnEvent, wakeUp); }); });

EM_JS(double, WebMillisecondsSinceMidnight, (), {
  var now = new Date();
  return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 + now.getMilliseconds();
});

EM_JS(int, WebOpenScreen, (int absoluteMouse, const char* title, const uint32_t* icon, int width, int height),
      { return WebHost.openScreen(absoluteMouse != 0, UTF8ToString(title), icon, width, height); });
EM_JS(void, WebCloseScreen, (), { WebHost.closeScreen(); });
// 'rects' holds 'count' rectangles of the picture, four ints each: left,
// top, right, bottom.
EM_JS(void, WebShowFrame, (const uint32_t* rgba, const int* rects, int count),
      { WebHost.showFrame(rgba, rects, count); });

// The page's events; each takes effect at the program's next delivery point.
// The page wakes a key wait after each call.
extern "C" {

// The key's KeyboardEvent.code and .key, written by the page before
// WebKeyEvent: 32 bytes each, nul-terminated.
static char KeyText[64];
EMSCRIPTEN_KEEPALIVE char* WebKeyText() { return KeyText; }

EMSCRIPTEN_KEEPALIVE int WebKeyEvent(int ctrl, int down) {
  uint8_t scanCode, character;
  if (!WebKeyToPc(KeyText, KeyText + 32, ctrl != 0, scanCode, character)) return 0;
  if (down)
    QueueHostEvent(HostEventKind::Key, scanCode, character);
  else
    QueueHostEvent(HostEventKind::Key, scanCode | 0x80, 0);
  return 1;
}

// Relative motion, in driver units (640 across the picture, 200 down it).
EMSCRIPTEN_KEEPALIVE void WebMouseMotion(double dx, double dy) {
  MotionRestX += dx;
  MotionRestY += dy;
  const int wholeX = int(MotionRestX), wholeY = int(MotionRestY);
  MotionRestX -= wholeX;
  MotionRestY -= wholeY;
  if (wholeX != 0 || wholeY != 0) QueueHostEvent(HostEventKind::MouseMove, wholeX, wholeY);
}

EMSCRIPTEN_KEEPALIVE void WebMouseAt(int x, int y) { QueueHostEvent(HostEventKind::MouseTo, x, y); }
EMSCRIPTEN_KEEPALIVE void WebMouseButton(int button, int down) { QueueHostEvent(HostEventKind::Button, button, down); }

}  // extern "C"

// The page's clock, which stands still while the page pauses the game.
EM_JS(double, WebClock, (), { return WebHost.clock(); });

uint64_t HostNow() {
  static const double start = WebClock();
  return uint64_t((WebClock() - start) * 1e6);
}

bool HostWaitUntil(uint64_t deadline) {
  if (HostEventsQueued()) return true;
  const uint64_t now = HostNow();
  if (deadline > now) WebSleep(std::ceil(double(deadline - now) / 1e6), 1);
  return HostEventsQueued();
}

// A timer of the browser fires no earlier than asked, to the millisecond.
void HostSleepUntil(uint64_t deadline) {
  const uint64_t now = HostNow();
  if (deadline > now) WebSleep(std::ceil(double(deadline - now) / 1e6), 0);
}

void HostPumpEvents() { DeliverQueuedHostEvents(); }

uint64_t HostTimeOfDay() { return uint64_t(WebMillisecondsSinceMidnight()) * 1000000u; }

bool HostOpenScreen() {
  const std::vector<uint32_t>& icon = WindowIconPixels();
  ScreenOpen = WebOpenScreen(MouseDriverIsAbsolute(), WindowTitle().c_str(), icon.empty() ? nullptr : icon.data(),
                             WindowIconWidth(), WindowIconHeight()) != 0;
  RedrawAll = true;
  return ScreenOpen;
}

void HostCloseScreen() {
  if (ScreenOpen) WebCloseScreen();
  ScreenOpen = false;
}

// Only what looks different from the picture last shown is converted and
// handed to the page; when nothing does, the page draws nothing.
void HostPresent() {
  if (!ScreenOpen) return;
  uint8_t frame[ScreenWidth * ScreenHeight];
  MachineShownFrame(frame);
  const uint8_t* dac = VgaDacTable();
  ChangedRows changed;
  if (!TakeChangedRows(Shown, RedrawAll, frame, dac, changed)) return;
  RedrawAll = false;
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = 0xFF000000u | uint32_t(DacTo8Bit(dac[i * 3 + 2])) << 16 | uint32_t(DacTo8Bit(dac[i * 3 + 1])) << 8 |
                 DacTo8Bit(dac[i * 3]);
  }
  std::vector<int> rects;
  for (const PictureRect& rect : ChangedRects(changed, RectOverhead)) {
    for (int y = rect.Top; y < rect.Bottom; ++y) {
      for (int x = rect.Left; x < rect.Right; ++x) Rgba[y * ScreenWidth + x] = colours[frame[y * ScreenWidth + x]];
    }
    rects.insert(rects.end(), {rect.Left, rect.Top, rect.Right, rect.Bottom});
  }
  WebShowFrame(Rgba, rects.data(), int(rects.size() / 4));
}

// A page cannot move the desktop pointer: the editor's pointer goes back
// to the desktop pointer's place when the mouse moves next.
void HostPointerPlaced(int, int) {}

// The page has no options of its own.
void HostCommandLine(int, char**) {}
std::vector<std::string> HostPadMapping() { return {}; }

// Everything written reaches the page through standard output already.
void HostTextWritten(const std::string&) {}
