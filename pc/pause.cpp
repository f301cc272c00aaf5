/*
 * A pause goes from wanted to paused and back to idle. A request or the offered key sets Wanted;
 * the machine's next retrace or key wait calls PauseBegin and stands still until MachineEndPause
 * clears Paused. While Aside is set, that pause shows a screen of the program's own.
 */
#include "pc/pause.h"

#include <atomic>

static void (*Picture)(uint8_t frame[64000]);
static bool Wanted;
static std::atomic<bool> Paused;  // read by the audio device's thread
static const AsideScreen* Offered;
static uint8_t OfferedKey;
static const AsideScreen* Aside;  // the screen the pause shows, when it is one

void PausePowerOn() {
  Picture = nullptr;
  Wanted = false;
  Paused = false;
  Offered = Aside = nullptr;
  OfferedKey = 0;
}

void MachineRequestPause() {
  if (Picture != nullptr && !Paused) Wanted = true;
}

void MachineEndPause() {
  Wanted = false;
  Paused = false;
  // Left set, it would be painted in place of Picture at the next plain pause.
  Aside = nullptr;
}

bool MachinePaused() { return Paused; }

void MachineSetPausePicture(void (*paint)(uint8_t frame[64000])) { Picture = paint; }

bool PauseWanted() { return Wanted; }

void PauseBegin() {
  Wanted = false;
  Paused = true;
}

void PausePaint(uint8_t frame[64000]) {
  if (!Paused) return;
  if (Aside != nullptr)
    Aside->Paint(frame);
  else if (Picture != nullptr)
    Picture(frame);
}

void MachineOfferAside(uint8_t scanCode, const AsideScreen* screen) {
  // A screen already open stays when the offer changes.
  if (Aside != nullptr && !Paused) {  // asked for, not yet open
    Aside = nullptr;
    Wanted = false;
  }
  Offered = screen;
  OfferedKey = scanCode;
}

bool AsideTakesEvent(const HostEvent& event) {
  // The whole code is compared: with 3Bh offered, its release BBh goes on.
  if (Offered == nullptr || Paused || Wanted || event.Kind != HostEventKind::Key || event.A != OfferedKey) return false;
  Aside = Offered;
  Wanted = true;
  Aside->Open();
  return true;
}

bool PauseTakesEvent(const HostEvent& event) {
  if (!Paused) return false;
  switch (event.Kind) {
    case HostEventKind::MouseMove:
    case HostEventKind::MouseTo: return true;
    case HostEventKind::Key:
      // Bit 7 marks a release: 9Eh goes on, so that 1Eh, held since before the pause, is still
      // seen released.
      if (event.A & 0x80) return false;
      if (Aside == nullptr || !Aside->Key(uint8_t(event.A), uint8_t(event.B))) MachineEndPause();
      return true;
    case HostEventKind::Button:
      if (event.B == 0) return false;
      if (Aside == nullptr) MachineEndPause();  // a screen of keys keeps its clicks
      return true;
    case HostEventKind::Close: MachineEndPause(); return false;
  }
  return false;
}
