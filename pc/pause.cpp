#include "pc/pause.h"

#include <atomic>

static void (*Picture)(uint8_t frame[64000]);
static bool Wanted;
static std::atomic<bool> Paused;  // read by the audio device's thread

void PausePowerOn() {
  Picture = nullptr;
  Wanted = false;
  Paused = false;
}

void MachineRequestPause() {
  if (Picture != nullptr && !Paused) Wanted = true;
}

void MachineEndPause() {
  Wanted = false;
  Paused = false;
}

bool MachinePaused() { return Paused; }

void MachineSetPausePicture(void (*paint)(uint8_t frame[64000])) { Picture = paint; }

bool PauseWanted() { return Wanted; }

void PauseBegin() {
  Wanted = false;
  Paused = true;
}

void PausePaint(uint8_t frame[64000]) {
  if (Paused && Picture != nullptr) Picture(frame);
}

bool PauseTakesEvent(const HostEvent& event) {
  if (!Paused) return false;
  switch (event.Kind) {
    case HostEventKind::MouseMove:
    case HostEventKind::MouseTo: return true;
    case HostEventKind::Key:
      if (event.A & 0x80) return false;
      MachineEndPause();
      return true;
    case HostEventKind::Button:
      if (event.B == 0) return false;
      MachineEndPause();
      return true;
    case HostEventKind::Close: MachineEndPause(); return false;
  }
  return false;
}
