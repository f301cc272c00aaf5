// Pause, which the DOS game never had: the PC's time stands still (no
// frame starts, no timer ticks, the music held) and the picture shows the
// program's paused look over the frame, until a key or a click. Nothing
// of it reaches the programs or their demos.
#pragma once
#include <cstdint>

#include "pc/host_event.h"

// Hosts: the window lost the focus or was minimised, the Pause key, the
// page was hidden. The PC stands still from its next retrace or key wait.
// Nothing happens in a program that has given no paused picture.
void MachineRequestPause();
// Hosts: the Pause key while paused.
void MachineEndPause();
// Whether the PC stands still now (the audio devices play silence then).
bool MachinePaused();
// The program, at start-up: draws its paused look over a shown frame.
void MachineSetPausePicture(void (*paint)(uint8_t frame[64000]));

// A screen of the program's own that a key opens (the game's level sets,
// from its title): the PC stands still under it as in a pause, Paint draws
// it over the shown frame and Key takes every key pressed (scan code,
// character) until it returns false. Open runs as the key comes. Nothing
// of it reaches the program or its demo, and a replay never opens it.
struct AsideScreen {
  void (*Open)();
  void (*Paint)(uint8_t frame[64000]);
  bool (*Key)(uint8_t scanCode, uint8_t character);
};
// The program: from now on the key with the make code 'scanCode' opens
// 'screen' (nullptr: no key opens a screen, and one asked for stays shut).
void MachineOfferAside(uint8_t scanCode, const AsideScreen* screen);

// The machine's side: whether a pause waits to begin, the pause beginning,
// the picture drawn over a shown frame while paused, and a live host event
// while paused (true when the pause takes it: motion is dropped, a key
// press or a button press ends the pause; releases and the close button
// go on as usual).
void PausePowerOn();
bool PauseWanted();
void PauseBegin();
void PausePaint(uint8_t frame[64000]);
bool PauseTakesEvent(const HostEvent& event);
// A live host event, not in a replay: true when it is the key that opens
// the screen offered, which then opens at the next retrace or key wait.
bool AsideTakesEvent(const HostEvent& event);
