// Control of the headless host, for tests and benchmarks. Time is virtual:
// nothing sleeps, a retrace advances the clock by one 70.086 Hz period, a
// key wait advances it to the next thing that can happen. Input comes from
// a script of actions scheduled at retrace counts.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Back to power-on: clock 0, retrace count 0, no scheduled actions, no
// pending events, screen and DAC zero, text mode, mouse driver present at
// (320, 100) with no buttons, no keys held, default interrupt vectors,
// PIT at 18.2 Hz, audio closed, nothing captured.
void HeadlessReset();

// Frame starts passed so far: one per VgaWaitRetrace, and one for each
// frame a key wait sleeps through.
uint64_t HeadlessRetraces();
uint64_t HeadlessMicroseconds();  // the virtual clock

// Runs 'action' once the retrace count has reached 'retrace' (at the next
// delivery point: a retrace, a key test, a mouse read). Actions due at
// once run at the next delivery point.
void HeadlessAt(uint64_t retrace, std::function<void()> action);
// Runs 'action' once the virtual clock has reached 'microseconds', also
// while the PC stands still and no retrace comes (the replay viewer paused).
void HeadlessAtMicroseconds(uint64_t microseconds, std::function<void()> action);
// Runs 'action' at every delivery point after each retrace (autopilots).
void HeadlessEveryFrame(std::function<void()> action);
// Calls 'observer' with each frame as it is shown (at a retrace, a frame of
// a key wait, VgaShowNow), pointer included. One observer; the reset drops it.
void HeadlessOnPresent(std::function<void(const uint8_t* frame)> observer);

// Input events, delivered at the next delivery point, in order.
// A key press sends the make code and the character (0 for none; extended
// keys put 0 and the scan code into the buffer); a release the break code.
void HeadlessKeyDown(uint8_t scanCode, uint8_t character = 0);
void HeadlessKeyUp(uint8_t scanCode);
void HeadlessType(const std::string& text);  // press and release each character (letters, digits, space, Enter "\r",
                                             // Backspace "\b", Escape "\x1b")
void HeadlessMouseMove(int dx, int dy);      // relative motion in driver units
void HeadlessMouseTo(int x, int y);          // absolute position in driver units
void HeadlessButton(int button, bool down);  // 0 left, 1 right
void HeadlessCloseWindow();                  // the window's close button

// Powers the mouse driver on afresh, present or missing.
void HeadlessSetMouseDriverPresent(bool present);
// Stops a runaway test: after this many retraces with nothing scheduled,
// a key wait or retrace aborts the test with a message. 0 = no limit.
void HeadlessSetRetraceLimit(uint64_t retraces);

// The shown frame: screen indices through the DAC, with the mouse pointer.
bool HeadlessSaveScreen(const std::string& pngPath);
// Everything written with DosWriteLine since the reset.
const std::vector<std::string>& HeadlessTextOutput();
// Audio mixed since the reset (interleaved stereo, at the opened rate).
// Long runs that need no sound can have it neither mixed nor kept.
void HeadlessKeepAudio(bool keep);
const std::vector<int16_t>& HeadlessAudio();
int HeadlessAudioRate();
