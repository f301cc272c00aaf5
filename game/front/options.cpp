/*
 * Runs the options menu in the central box: it draws the settings, waits for a key, acts on it and
 * goes round again until a key that is no menu letter comes. The letters change the shared
 * settings in place, so the next round shows them, and WriteSettings is called once, on the way
 * out. The password and name prompts borrow the lower part of the box and black it again when
 * done.
 */
#include <algorithm>

#include "game/data/passwords.h"
#include "game/data/settings.h"
#include "game/front/front.h"
#include "game/front/menukeys.h"
#include "game/sound/sound.h"
#include "gfx/artwork.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/timer.h"
#include "pc/bioskeys.h"
#include "pc/level_set.h"

// The fizz picture doubles as the sign that the cheat keys are on.
static void ShowCheatPicture() {
  if (CheatMode) PutImage(245, 54, FizzPicture);
}

static void DrawMenuLine(uint8_t y, const std::string& line, bool clearValue) {
  // A centred line shifts when its value changes width, as from ON to OFF, so x 100 to 219 is
  // blacked before it is drawn again.
  if (clearValue) FillBox(100, y, 120, 14, 0);
  DrawSmallText(SmallTextCentreX(line), y, line);
}

static void DrawOptionsMenu() {
  DrawMenuLine(65, std::string("S - GAME SOUNDS - ") + (SoundOn ? "ON" : "OFF"), true);
  DrawMenuLine(80, "L - START LEVEL - " + std::to_string(StartLevel), true);
  DrawMenuLine(95, "G - GAME SPEED - " + std::to_string(GameSpeed), true);
  DrawMenuLine(110, "P - PLAYERS - " + std::to_string(PlayerCount), true);
  DrawMenuLine(125, "N - EDIT NAMES", false);
}

// Only the passwords of levels 1 to 40 (of a set's levels, when it has
// fewer) are taken here; anything else, the master code included, starts
// the game on level 1.
static void EnterPassword() {
  DrawText(50, 150, "PASSWORD", 68);
  const std::string typed = EnterText(130, 180);
  FlushKeys();
  StartLevel = 1;
  for (int i = 1; i <= std::min(40, CurrentLevelSet.Levels); ++i)
    if (typed == LevelPassword(i)) StartLevel = uint8_t(i);
  if (typed == MasterCode) {
    CheatMode = !CheatMode;
    // The code works as a switch. ShowCheatPicture draws nothing when the mode is off, so blacking
    // the place first is what removes the picture.
    FillBox(245, 54, 30, 30, 0);
    ShowCheatPicture();
  }
  FillBox(50, 137, 225, 53, 0);
}

static void EnterNames() {
  const uint8_t count = PlayerCount;
  for (int i = 1; i <= count; ++i) {
    FillBox(50, 137, 225, 53, 0);
    const std::string player = "PLAYER " + std::to_string(i);
    DrawText(62, 150, player, 68);
    std::string typed = EnterText(130, 180);
    // An empty entry becomes "PLAYER 1" and so on, which just fits the eight characters kept and
    // which the hall of fame takes as unnamed, asking again there.
    if (typed.empty()) typed = player;
    PlayerNames[i] = typed.substr(0, 8);
    FlushKeys();
  }
  FillBox(50, 137, 225, 53, 0);
}

// The title music playing under this screen follows the setting at once.
static void ToggleSound() {
  SoundOn = !SoundOn;
  if (SoundOn)
    StartMusic();
  else
    StopMusic();
}

void OptionsScreen() {
  StartSoundTimer();
  FillBox(52, 52, 224, 148, 0);
  ShowCheatPicture();
  const std::string prompt = "ANY OTHER KEY TO CONTINUE";
  uint8_t key;
  do {
    WaitRetrace();
    DrawOptionsMenu();
    FillBox(55, 180, 210, 19, 0);
    FlushKeys();
    DrawSmallText(SmallTextCentreX(prompt), 180, prompt);
    while (!BiosKeyWaiting()) {
    }
    FillBox(55, 180, 210, 19, 0);
    key = ReadMenuKey();
    if (key == 'P') PlayerCount++;
    if (key == 'G') GameSpeed++;
    // Both settings wrap round: 8 players go to 9 and so to 1, speed 7 goes to 8 and so to 1.
    if (PlayerCount == 9) PlayerCount = 1;
    if (GameSpeed == 8) GameSpeed = 1;
    if (key == 'L') EnterPassword();
    if (key == 'S') ToggleSound();
    if (key == 'N') EnterNames();
    WaitRetrace();
  } while (key == 'S' || key == 'L' || key == 'G' || key == 'P' || key == 'N');
  FillBox(52, 52, 224, 148, 0);
  WaitRetrace();
  WriteSettings();
  StopSoundTimer();
}
