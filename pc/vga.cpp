/*
 * Holds the picture, the DAC and the video mode, and opens or closes the host's screen as the mode
 * changes. ScreenOpen is kept apart from VideoMode because they can differ: on the virtual clock
 * mode 13h has no screen, and after a restart text mode may still have one. Shown frames are
 * composed in the caller's buffer, which leaves Screen as the program drew it.
 */
#include "pc/vga.h"

#include <cstring>

#include "pc/digest.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pause.h"

static uint8_t Screen[ScreenWidth * ScreenHeight];
static uint8_t Dac[768];
static uint8_t VideoMode = TextMode;
static bool ScreenOpen;  // the host's, which a run that starts over keeps

uint8_t* VgaMemory() { return Screen; }
const uint8_t* VgaDacTable() { return Dac; }

static void (*FrameOverlay)(uint8_t frame[64000]);

void MachineSetFrameOverlay(void (*paint)(uint8_t frame[64000])) { FrameOverlay = paint; }

void VgaPowerOn(bool keepScreen) {
  FrameOverlay = nullptr;
  if (ScreenOpen && !keepScreen) {
    HostCloseScreen();
    ScreenOpen = false;
  }
  VideoMode = TextMode;
  std::memset(Screen, 0, sizeof Screen);
  std::memset(Dac, 0, sizeof Dac);
}

void VgaPowerOff() {
  // The second test catches a run that ends after a restart without having set a mode again.
  if (VideoMode == Mode13h || ScreenOpen) BiosSetVideoMode(TextMode);
}

uint8_t BiosGetVideoMode() { return VideoMode; }

void BiosSetVideoMode(uint8_t mode) {
  if (mode == Mode13h) {
    std::memset(Screen, 0, sizeof Screen);
    if (!ScreenOpen && !MachineIsVirtual()) {
      if (!HostOpenScreen()) {
        DosWriteLine("Shooting Bramboberry cannot open its window: no display is available.");
        DosExit(1);
      }
      ScreenOpen = true;
    }
  } else if (ScreenOpen) {
    HostCloseScreen();
    ScreenOpen = false;
  }
  VideoMode = mode;
}

void VgaWriteDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  // The product is an int and does not wrap at 256: entry 255 fills bytes 765 to 767.
  Dac[index * 3] = red;
  Dac[index * 3 + 1] = green;
  Dac[index * 3 + 2] = blue;
}

void VgaReadDac(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  red = Dac[index * 3];
  green = Dac[index * 3 + 1];
  blue = Dac[index * 3 + 2];
}

void VgaWaitRetrace() { MachineWaitRetrace(); }
void VgaShowNow() {
  if (!MachineIsVirtual()) HostPresent();
}

void MachineShownFrame(uint8_t frame[64000]) {
  std::memcpy(frame, Screen, sizeof Screen);
  MouseDriverDrawPointer(frame);
  if (FrameOverlay != nullptr) FrameOverlay(frame);
  PausePaint(frame);
}

// ScreenOpen stays out, so its value cannot set a run without a window apart from one with it.
void VgaDigestState(StateDigest& digest) { digest.Add(Screen, Dac, VideoMode); }
