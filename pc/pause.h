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
