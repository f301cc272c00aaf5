#include "game/startup.h"

#include "game/data/settings.h"
#include "game/front/front.h"
#include "game/gamestate.h"
#include "game/play/berries.h"
#include "game/sound/sound.h"
#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "levels/levelfile.h"
#include "pc/demo.h"
#include "pc/dos.h"
#include "pc/level_set.h"
#include "pc/machine.h"
#include "pc/pause.h"
#include "pc/vga.h"
#include "shell/controls_file.h"
#include "shell/window.h"

// The processors this builds for are all far beyond an 80386; the check
// and its message stay as the one fatal path that ends before anything ran.
static bool ProcessorIs80386OrBetter() { return true; }

// Closing the window, a termination or a hang-up is our Ctrl-Break: it
// leaves the way Escape on the title screen does.
static void WindowClosed() { QuitProgram(); }

// A set chosen on the title: the run starts over on it as if the program
// had been started with --levels NAME. The settings are written as a quit
// writes them, the PC restarts (its window stays open) and the recording
// starts anew, so that every demo holds one set from the program's start.
static void StartOver(const std::string& set) {
  StartLevel = 1;
  WriteSettings();
  std::string error;
  if (!UseLevelSet(set, false, error)) DosWriteLine(error);
  MachineRestart();
  DemoRunStartsOver();
  LoadControls();
}

int GameMain() {
  if (!ProcessorIs80386OrBetter()) {
    DosWriteLine("This program requires at least an 80386 processor.");
    DosExit(1);
  }
  DosTakeSignalsAsBreak();
  for (;;) {
    GameStateReset();
    LoadDataFiles();
    StartLevel = 1;
    MouseInit();
    const Image* icon = BerryPicture(1, 2);
    WindowSetIcon(ImagePixels(icon), ImageWidth(icon), ImageHeight(icon), StoredPalette, 4);
    GfxInit(0);
    InstallKeyboardHandler();
    DosSetVector(0x23, WindowClosed);
    MachineSetPausePicture(DrawPausedPicture);
    MachineSetFrameOverlay(DrawHitMarks);
    ClearKeyState();
    for (;;) {
      TitleScreen();
      if (!LevelSetChosen().empty()) break;
      DemoGameStarting();
      PlayGame(PlayerCount, StartLevel);
      DemoGameEnded();
    }
    StartOver(LevelSetChosen());
  }
}

static void WriteExitText() {
  const std::string spaces(39, ' ');
  DosWriteLine(spaces.substr(0, 26) + "---- SHOOTING QUIBBERY ----");
  DosWriteLine(spaces + "5");
  DosWriteLine("");
  DosWriteLine(spaces.substr(0, 29) + "SHOOTING  BRAMBOBERRY");
  DosWriteLine("");
  DosWriteLine("             Re-created for the Linux desktop in C++ over SDL2");
  DosWriteLine("              by the Shooting Bramboberry re-creation team.");
  DosWriteLine("");
  DosWriteLine("      New levels, artwork, sound and music, made for this re-creation.");
  DosWriteLine("      Make levels of your own with bramboberry-editor. Thanks for playing!");
  DosWriteLine("");
  DosWriteLine("");
}

void QuitProgram() {
  FreeEffects();
  RestoreKeyboardVector();
  GfxDone();
  BiosSetVideoMode(TextMode);  // the terminal is the text screen; it is left as it is
  WriteExitText();
  StartLevel = 1;
  WriteSettings();
  DosExit(0);
}
