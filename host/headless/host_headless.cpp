// The headless host: a virtual clock that only the program's own waits
// move, input from a script of actions at retrace counts, and the screen,
// the text and the audio kept for the test to look at.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "host/event_queue.h"
#include "host/headless/headless.h"
#include "pc/audio.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pause.h"
#include "pc/vga.h"
#include "shell/screenshot.h"

namespace {

uint64_t Clock;  // nanoseconds
// A multimap keeps equal keys in the order they were added, so actions scheduled for the same
// retrace run in that order.
std::multimap<uint64_t, std::function<void()>> Actions;
std::multimap<uint64_t, std::function<void()>> TimedActions;  // by the clock, for a PC that stands still
std::vector<std::function<void()>> EveryFrameActions;
// Retrace count at which the every-frame actions last ran. It starts at 0, so they first run once
// the count has left 0.
uint64_t EveryFrameDoneAt;
uint64_t RetraceLimit;
uint64_t LastActivity;
std::vector<std::string> Text;
std::function<void(const uint8_t*)> PresentObserver;

AudioMixer Mixer;
bool AudioKept = true;
int AudioRate;
uint64_t AudioRemainder;  // fraction of a frame, in units of 1/1e9
std::vector<int16_t> AudioCaptured;

constexpr uint64_t StartOfDay = 10ull * 3600 * 1000000000;  // 10:00:00.00

bool ActionDue() {
  return (!Actions.empty() && Actions.begin()->first <= MachineRetraces()) ||
         (!TimedActions.empty() && TimedActions.begin()->first <= Clock);
}

// Turns elapsed nanoseconds into whole audio frames and carries the fraction over, so many short
// waits give as much sound as one long one. At 44100 Hz a wait of 1 ms gives 44 frames and leaves
// 100000000 (0.1 frame); ten of them give 441. The product is 128 bits wide so that a long wait
// cannot overflow it.
void MixAudio(uint64_t elapsed) {
  if (Mixer == nullptr || !AudioKept || MachinePaused()) return;
  const unsigned __int128 total = (unsigned __int128)elapsed * unsigned(AudioRate) + AudioRemainder;
  uint64_t frames = uint64_t(total / 1000000000u);
  AudioRemainder = uint64_t(total % 1000000000u);
  int16_t chunk[2 * 1024];
  while (frames > 0) {
    const int count = int(frames < 1024 ? frames : 1024);
    Mixer(chunk, count);
    AudioCaptured.insert(AudioCaptured.end(), chunk, chunk + 2 * count);
    frames -= uint64_t(count);
  }
}

// Set-1 make code of a character HeadlessType can type.
uint8_t ScanCodeOf(char c) {
  // A character's index plus 1 is its scan code: 'a' stands at index 29 and gives 0x1E. The zeros
  // hold the places of keys that type nothing, and both tables must keep the same layout. The
  // escape has a literal of its own because a hex escape would also take in the digits after it.
  static const char Rows[] =
      "\x1b"
      "1234567890-=\b\tqwertyuiop[]\r"
      "\0asdfghjkl;'`"
      "\0\\zxcvbnm,./";
  static const char Shifted[] =
      "\x1b"
      "!@#$%^&*()_+\b\tQWERTYUIOP{}\r"
      "\0ASDFGHJKL:\"~"
      "\0|ZXCVBNM<>?";
  if (c == ' ') return 0x39;
  for (unsigned i = 0; i + 1 < sizeof Rows; ++i) {
    // Without the test for 0, a zero character would match a placeholder. A shifted character
    // gives its key's code only; no Shift press is implied.
    if (c != 0 && (Rows[i] == c || Shifted[i] == c)) return uint8_t(i + 1);
  }
  return 0;
}

}  // namespace

uint64_t HostNow() { return Clock; }

// True means there is something to deliver, perhaps before the deadline; false means the clock has
// reached it. With a timed action at 5 ms and a deadline of 14 ms the clock stops at 5 ms. An
// action exactly at the deadline gives false and is due at the next pump.
bool HostWaitUntil(uint64_t deadline) {
  if (HostEventsQueued() || ActionDue()) return true;
  if (!TimedActions.empty() && TimedActions.begin()->first < deadline) {
    HostSleepUntil(TimedActions.begin()->first);
    return true;
  }
  HostSleepUntil(deadline);
  return false;
}

void HostSleepUntil(uint64_t deadline) {
  if (deadline > Clock) {
    MixAudio(deadline - Clock);
    Clock = deadline;
  }
}

// Scripted actions run first, then the every-frame ones, then the queue is delivered, so input
// that either kind queues arrives in this same pump.
void HostPumpEvents() {
  const uint64_t retraces = MachineRetraces();
  while (ActionDue()) {
    auto& due = !TimedActions.empty() && TimedActions.begin()->first <= Clock ? TimedActions : Actions;
    // The action is taken out of its map before it runs, because it may schedule others or reset
    // the host. One that it schedules as already due runs in this same loop.
    std::function<void()> action = std::move(due.begin()->second);
    due.erase(due.begin());
    LastActivity = retraces;
    action();
  }
  // Runs once for each new retrace count, however often the host is pumped. These actions must not
  // add to or clear EveryFrameActions while the loop walks it.
  if (EveryFrameDoneAt != retraces) {
    EveryFrameDoneAt = retraces;
    for (const auto& action : EveryFrameActions) action();
  }
  DeliverQueuedHostEvents();
  // An action still waiting for a retrace holds the limit off; one waiting for the clock does not.
  if (RetraceLimit != 0 && Actions.empty() && retraces - LastActivity > RetraceLimit) {
    std::fprintf(stderr,
                 "headless host: the program under test is stuck: %llu retraces with nothing scheduled"
                 " (limit %llu)\n",
                 (unsigned long long)(retraces - LastActivity), (unsigned long long)RetraceLimit);
    std::abort();
  }
}

uint64_t HostTimeOfDay() { return StartOfDay + Clock; }
bool HostOpenScreen() { return true; }
void HostCloseScreen() {}
void HostPresent() {
  if (!PresentObserver) return;
  // The frame lives on the stack, so an observer that wants it later must copy it.
  uint8_t frame[ScreenWidth * ScreenHeight];
  MachineShownFrame(frame);
  PresentObserver(frame);
}
void HostPointerPlaced(int, int) {}
void HostCommandLine(int, char**) {}
std::vector<std::string> HostPadMapping() { return {}; }

void HostTextWritten(const std::string& line) { Text.push_back(line); }

bool AudioOpen(int rate, AudioMixer mixer) {
  if (Mixer == mixer && AudioRate == rate) return true;
  AudioRate = rate;
  Mixer = mixer;
  AudioRemainder = 0;
  return true;
}

// AudioRate stays, so HeadlessAudioRate still describes the samples captured before closing.
void AudioClose() { Mixer = nullptr; }
// The mixer is called from HostSleepUntil on the caller's own thread, so the lock has nothing to
// hold off.
void AudioLock() {}
void AudioUnlock() {}

void HeadlessReset() {
  Clock = 0;
  Actions.clear();
  TimedActions.clear();
  EveryFrameActions.clear();
  EveryFrameDoneAt = 0;
  ClearQueuedHostEvents();
  RetraceLimit = 0;
  LastActivity = 0;
  Text.clear();
  PresentObserver = nullptr;
  Mixer = nullptr;
  AudioRate = 0;
  AudioRemainder = 0;
  AudioCaptured.clear();
  AudioKept = true;
  MachineReset();
}

uint64_t HeadlessRetraces() { return MachineRetraces(); }
uint64_t HeadlessMicroseconds() { return Clock / 1000; }

void HeadlessAt(uint64_t retrace, std::function<void()> action) { Actions.emplace(retrace, std::move(action)); }
void HeadlessAtMicroseconds(uint64_t microseconds, std::function<void()> action) {
  TimedActions.emplace(microseconds * 1000, std::move(action));
}
void HeadlessEveryFrame(std::function<void()> action) { EveryFrameActions.push_back(std::move(action)); }
void HeadlessOnPresent(std::function<void(const uint8_t* frame)> observer) { PresentObserver = std::move(observer); }

void HeadlessKeyDown(uint8_t scanCode, uint8_t character) { QueueHostEvent(HostEventKind::Key, scanCode, character); }
void HeadlessKeyUp(uint8_t scanCode) { QueueHostEvent(HostEventKind::Key, scanCode | 0x80); }

// Press and release are queued together and reach the program in one delivery. A character outside
// the tables is still sent, with scan code 0.
void HeadlessType(const std::string& text) {
  for (const char c : text) {
    const uint8_t scanCode = ScanCodeOf(c);
    HeadlessKeyDown(scanCode, uint8_t(c));
    HeadlessKeyUp(scanCode);
  }
}

void HeadlessMouseMove(int dx, int dy) { QueueHostEvent(HostEventKind::MouseMove, dx, dy); }
void HeadlessMouseTo(int x, int y) { QueueHostEvent(HostEventKind::MouseTo, x, y); }
void HeadlessButton(int button, bool down) { QueueHostEvent(HostEventKind::Button, button, down ? 1 : 0); }
void HeadlessCloseWindow() { QueueHostEvent(HostEventKind::Close, 0); }

void HeadlessSetMouseDriverPresent(bool present) { MouseDriverPowerOn(present); }

void HeadlessSetRetraceLimit(uint64_t retraces) {
  RetraceLimit = retraces;
  // Counting starts here, so a limit set late in a run does not count the retraces already passed.
  LastActivity = MachineRetraces();
}

bool HeadlessSaveScreen(const std::string& pngPath) {
  uint8_t frame[ScreenWidth * ScreenHeight];
  MachineShownFrame(frame);
  return WriteIndexedPng(pngPath, frame, ScreenWidth, ScreenHeight, VgaDacTable());
}

const std::vector<std::string>& HeadlessTextOutput() { return Text; }
const std::vector<int16_t>& HeadlessAudio() { return AudioCaptured; }
int HeadlessAudioRate() { return AudioRate; }
void HeadlessKeepAudio(bool keep) { AudioKept = keep; }
