// The replay viewer's keys on the headless host, whose clock is virtual:
// viewer_check SCENARIO DEMO plays DEMO with --playdemo in the working
// directory (a play directory), presses the viewer's keys and writes what it
// saw to standard error as "name value" lines for viewer.py to judge:
//   pause     Space at frame 700; whether the state digest and the frame
//             count change in the next 5 s; Space again; the replay then
//             runs to its end
//   speed N   + pressed N times at the start; the clock when frame 3500 starts
//   skip      Right at frame 700; the frame count when the skip ends
//   end       nothing pressed; the clock at the end
//   takeover  T at frame 2000, a little play, then Escape now and then until
//             the title quits: the program ends, leaving the new demo
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/gamestate.h"
#include "game/startup.h"
#include "host/headless/headless.h"
#include "pc/demo.h"

static void Press(uint8_t scanCode, uint8_t character = 0) {
  HeadlessKeyDown(scanCode, character);
  HeadlessKeyUp(scanCode);
}

static void Say(const char* name, unsigned long long value) { std::fprintf(stderr, "%s %llu\n", name, value); }

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: viewer_check pause|speed N|skip|takeover DEMO\n");
    return 2;
  }
  const std::string scenario = argv[1];
  const char* demo = argv[argc - 1];
  HeadlessReset();
  HeadlessKeepAudio(false);
  GameDemoSetUp();
  DemoStart(DemoProgram::Game, {"--playdemo", demo});
  std::atexit([] { Say("microseconds_at_end", HeadlessMicroseconds()); });
  if (scenario == "pause") {
    HeadlessAt(700, [] {
      Press(0x39, ' ');
      // No frame comes while paused: the clock says when to look.
      const uint64_t now = HeadlessMicroseconds();
      HeadlessAtMicroseconds(now + 100000, [now] {
        static const uint64_t digest = DemoStateDigest(), frames = HeadlessRetraces();
        HeadlessAtMicroseconds(now + 5000000, [] {
          Say("paused_digest_same", DemoStateDigest() == digest);
          Say("paused_frames", HeadlessRetraces() - frames);
          Press(0x39, ' ');
        });
      });
    });
  } else if (scenario == "speed") {
    const int presses = std::atoi(argv[2]);
    HeadlessAt(1, [presses] {
      for (int i = 0; i < presses; ++i) Press(0x0D, '=');
      static const uint64_t start = HeadlessMicroseconds();
      HeadlessAt(3500, [] { Say("microseconds_to_3500", HeadlessMicroseconds() - start); });
    });
  } else if (scenario == "skip") {
    HeadlessAt(700, [] {
      Press(0x4D);
      static const uint64_t start = HeadlessMicroseconds();
      HeadlessAtMicroseconds(start + 1000000, [] { Say("frames_after_skip_and_1_s", HeadlessRetraces()); });
    });
  } else if (scenario == "takeover") {
    HeadlessAt(2000, [] {
      Press(0x14, 't');
      for (int i = 1; i <= 60; ++i) HeadlessAt(2000 + 5 * i, [i] { HeadlessMouseMove(i % 20 < 10 ? 14 : -14, 0); });
      HeadlessAt(2100, [] { HeadlessButton(0, true); });
      HeadlessAt(2104, [] { HeadlessButton(0, false); });
      // Escape, held so that play sees it, until the title takes one and quits.
      for (uint64_t at = 2400; at < 12000; at += 300) {
        HeadlessAt(at, [] { HeadlessKeyDown(0x01, 27); });
        HeadlessAt(at + 5, [] { HeadlessKeyUp(0x01); });
      }
    });
  }
  return GameMain();
}
