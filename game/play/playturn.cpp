/*
 * Plays one player's turn. PlayTurn publishes the caller's score, lives and quit flag through the
 * Turn pointers, then repeats three stages: StartLevelPlay sets up the level and its screen,
 * PlayFrame runs until a flag stops it, and EndLevel settles the result. LifeLost ends the turn,
 * LevelComplete leads to the next round of the loop, and Escape skips EndLevel. Between stages the
 * berries travel through the player's saved grid, which EndLevel fills and StartLevelPlay fetches.
 */
#include "game/data/passwords.h"
#include "game/data/players.h"
#include "game/data/settings.h"
#include "game/play/banana.h"
#include "game/play/berries.h"
#include "game/play/falling.h"
#include "game/play/gadgets.h"
#include "game/play/panel.h"
#include "game/play/play.h"
#include "game/play/playergrids.h"
#include "game/play/quib.h"
#include "game/sound/sound.h"
#include "gfx/fonts.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/mouse.h"
#include "levels/random.h"
#include "pc/controls.h"
#include "pc/digest.h"
#include "pc/level_set.h"
#include "soundkit/soundkit.h"

uint8_t TurnPlayer;
int32_t* TurnScore;
uint8_t* TurnLives;
bool* TurnQuit;
bool LevelComplete;

// Palette entry 14, the highlight of the selected gadget, drifts in colour.
static uint8_t DriftRed, DriftGreen, DriftBlue;
static int DriftStepRed, DriftStepGreen, DriftStepBlue;
static bool SpeedUpToggle;
static int32_t LastScoreDrawn;

static void StartTurn() {
  DriftRed = DriftGreen = DriftBlue = 0;
  DriftStepRed = DriftStepGreen = DriftStepBlue = 1;
  // PlayFrame keeps the latch set until it sees the left button up, so a button still held from
  // before the turn doesn't release it.
  LaunchLatch = true;
  BananaHitsSinceBerry = 0;
  SpeedUpToggle = false;
  FizzActive = false;
}

static bool AtRangeEnd(uint8_t component) { return component == 0 || component >= 63; }

// At an end of the range a component either turns back by 3 or rests, with even chances.
static int NewDriftStep(uint8_t component) {
  bool move = Random(50) < 25;
  if (move && component == 0) return 3;
  if (move && component >= 63) return -3;
  return 0;
}

static void DriftColour() {
  DriftRed = uint8_t(DriftRed + DriftStepRed);
  DriftGreen = uint8_t(DriftGreen + DriftStepGreen);
  DriftBlue = uint8_t(DriftBlue + DriftStepBlue);
  // The first climb from 0 to 63 goes by ones. Later moves take 21 steps of 3, so moving
  // components arrive together while resting ones stay at their end, and none leaves 0 to 63.
  if (AtRangeEnd(DriftRed) && AtRangeEnd(DriftGreen) && AtRangeEnd(DriftBlue)) {
    // Drawing again until one step is nonzero keeps the colour from standing still. The order red,
    // blue, green decides which random number each component gets.
    do {
      DriftStepRed = NewDriftStep(DriftRed);
      DriftStepBlue = NewDriftStep(DriftBlue);
      DriftStepGreen = NewDriftStep(DriftGreen);
    } while (DriftStepRed == 0 && DriftStepGreen == 0 && DriftStepBlue == 0);
  }
}

static void ShowIntroduction(uint8_t player, uint8_t level) {
  PaletteBlack();
  FillBox(0, 0, 320, 200, 0);
  // Levels past the last one have no password to show.
  if (level >= 1 && level <= CurrentLevelSet.Levels) DrawText(56, 140, LevelPassword(level), 146);
  const std::string& name = PlayerNames[player];
  // Centres the name at 26 pixels a letter: four letters start at 160 - 52 = 108.
  DrawText(int16_t(160 - 13 * int(name.size())), 100, name, 180);
  PlaySound(EffectReady);
  FadeIn(true);
  Pause(true);
  FadeOut(true);
  FillBox(0, 0, 320, 200, 0);
}

// The slots carried over from a lost life are shown and armed again.
static void RebuildInventory(uint8_t player) {
  // The icon offsets must be 0 and the panel already drawn when this runs. Nothing is selected at
  // first, so a carried STRETCHER has no effect until its slot is chosen.
  GadgetCount = 0;
  SelectedSlot = 0;
  for (int s = 1; s <= 8; ++s) {
    uint8_t kind = GadgetSlots[player][s];
    if (kind == 0) continue;
    GadgetCount++;
    DrawInventoryIcon(kind);
    GadgetTaken[player][kind] = true;
  }
}

// Returns false when a fresh load of level 1 has no countable berries:
// going back to it again and again would never end, so the turn ends as
// if the player had quit.
static bool StartLevelPlay(uint8_t player, uint8_t& level, uint8_t lives, int32_t score) {
  for (;;) {
    bool freshFirstLevel = false;
    if (level == 0) {
      level = 1;
      LoadLevel(player, 1);
      freshFirstLevel = true;
    }
    // After a lost life the saved grid still holds the berries as they stood, so the level goes on
    // from there.
    BerriesLeft = FetchPlayerGrid(player);
    if (BerriesLeft != 0) break;
    if (freshFirstLevel) return false;
    // A grid with no countable berries sends the player back to level 1, one speed higher.
    level = 0;
    PlayerSpeed[player]++;
  }
  GameSpeed = PlayerSpeed[player];
  // Speed 1 gives 4 and speed 2 gives 6; these are squared speeds, so the quib goes from 2 to
  // about 2.45 pixels a frame.
  QuibSpeedSq = uint8_t(2 * GameSpeed + 2);
  FallingCount = 0;
  FramesSinceBananaHit = 0;
  ShowIntroduction(player, level);
  ClearFallingObjects();
  SoundKitPoll();

  BananaBend = 5;
  QuibVX = QuibVY = 0;
  BananaStretched = BananaLaserLook = ControlsMirrored = false;
  LaserActive = LevelComplete = LifeLost = false;
  QuibOnBanana = true;
  IconColumn = IconRow = 0;

  LoadGamePalette();
  DrawPanel(level, lives, player, score);
  LastScoreDrawn = score;
  RebuildInventory(player);
  FadeIn(true);
  PlaceBanana();
  // This needs the BananaX that PlaceBanana has just set.
  QuibX = QuibPrevX = BananaX + 16;
  QuibY = QuibPrevY = 170;
  return true;
}

static void ShowTiredBanana() {
  FillBox(61, 1, 257, 197, 0);
  DrawBorder();
  DrawText(110, 30, "BANANA", 68);
  DrawText(103, 60, "HAS GOT", 92);
  DrawText(110, 94, "RATHER", 146);
  DrawText(118, 120, "TIRED!", 180);
  LevelComplete = true;
  // StartTurn clears this count once per turn, not per level; left at 40, it would bring this
  // screen up again on the next level's first frame.
  BananaHitsSinceBerry = 0;
  Pause(true);
}

// One frame of play; returns false when Escape ended the turn.
static bool PlayFrame(uint8_t player) {
  MouseRead();
  SoundKitPoll();
  if (LaunchLatch) LaunchLatch = MouseButtons.Left;
  // The banana moves before a resting quib is placed on it, so both show the same frame's
  // position.
  BananaFromMouse(player);
  if (QuibOnBanana) RestQuibOnBanana();
  DriftColour();
  SetRGB(14, DriftRed, DriftGreen, DriftBlue);
  SoundKitPoll();
  EraseQuib(QuibPrevX, QuibPrevY);
  if (!QuibOnBanana) MoveQuib();
  if (*TurnScore != LastScoreDrawn) {
    DrawNumber(52, 47, *TurnScore);
    LastScoreDrawn = *TurnScore;
  }
  // EraseQuib blanked these cells, so they are redrawn while QuibPrevX and QuibPrevY still hold
  // the old place.
  RedrawCellsAround(QuibPrevX, QuibPrevY);
  QuibPrevX = QuibX;
  QuibPrevY = QuibY;
  EraseBanana(BananaPrevX, BananaStretched);
  DrawBanana(BananaX, BananaBend, BananaLaserLook, BananaStretched);
  // PlayKeys changes only the number, so the old slot is kept here for SelectSlot to take its
  // highlight away.
  uint8_t slotBefore = SelectedSlot;
  PlayKeys(player);
  if (SelectedSlot != slotBefore) SelectSlot(player, slotBefore, SelectedSlot);
  DrawQuib(QuibX, QuibY);
  if (LaserActive) MoveLaser();
  FramePhase = uint8_t(FramePhase % 3 + 1);
  DrawBorder();
  // Set after drawing and after any change of width, as next frame's wipe and 8-pixel limit start
  // from here.
  BananaPrevX = BananaX;
  SoundKitPoll();
  if (*TurnQuit) {
    // EndLevel won't run after Escape, so the strips are released here.
    ReleasePanelStrips();
    return false;
  }
  if (FizzActive) MoveFizz();
  // This follows the score drawing, so points for a catch appear on the panel in the next frame.
  UpdateFalling(player);
  if (FizzActive) FizzBlast();
  // With the right button held only every second frame waits.
  if (!(MouseButtons.Right && !SpeedUpToggle)) WaitRetrace();
  // Falling objects and the fizz may have wiped part of the quib since it was first drawn.
  DrawQuib(QuibX, QuibY);
  if (MouseButtons.Right) SpeedUpToggle = !SpeedUpToggle;
  if (BerriesLeft == 0) LevelComplete = true;
  if (BananaHitsSinceBerry >= 40) ShowTiredBanana();
  CheckStuckQuib();
  SoundKitPoll();
  return true;
}

static void EndLevel(uint8_t player, uint8_t& lives, uint8_t& level) {
  FizzActive = false;
  EraseQuib(QuibPrevX, QuibPrevY);
  RedrawCellsAround(QuibX, QuibY);
  DrawBanana(BananaX, BananaBend, BananaLaserLook, BananaStretched);
  DrawBorder();
  if (LifeLost) {
    PlaySound(EffectLife);
    // Saves the remaining berries before the turn ends. The gadget slots are left as they are, and
    // RebuildInventory shows them next time.
    StorePlayerGrid(player);
    lives--;
    DrawText(125, 140, "OOPS!", 116);
    Pause(true);
    FadeOut(true);
  }
  if (LevelComplete) {
    PlaySound(EffectGladness);
    // No gadget is carried into the next level.
    for (int k = 1; k <= 8; ++k) {
      GadgetSlots[player][k] = 0;
      GadgetTaken[player][k] = false;
    }
    FizzReady[player] = false;
    RedrawCellsAround(QuibX, QuibY);
    WaitRetrace();
    for (int i = 1; i <= FallingCapacity; ++i) FallingObjects[i].X = FallingObjects[i].Burst = 0;
    // The number goes up first, because LoadLevel overwrites the saved grid that StartLevelPlay
    // fetches next.
    level++;
    LoadLevel(player, level);
    Pause(true);
    Pause(true);
    Pause(true);
    FadeOut(true);
  }
  ReleasePanelStrips();
}

void PlayTurn(uint8_t player, uint8_t& lives, uint8_t& level, int32_t& score, bool& quit) {
  // The pointers stay set after the return, so the caller's variables must outlive any later use,
  // such as PlayStateDigest.
  TurnPlayer = player;
  TurnScore = &score;
  TurnLives = &lives;
  TurnQuit = &quit;
  StartTurn();
  for (;;) {
    if (!StartLevelPlay(player, level, lives, score)) {
      FreeEffects();
      quit = true;
      return;
    }
    ControlsInPlay(true);
    bool playing = true;
    do {
      playing = PlayFrame(player);
    } while (playing && !LifeLost && !LevelComplete);
    ControlsInPlay(false);
    if (!playing) return;
    EndLevel(player, lives, level);
    // Tested after EndLevel, which has stored the grid and lowered the lives by then; a completed
    // level goes round again instead.
    if (LifeLost) return;
  }
}

void PlayTurnStateReset() {
  DriftRed = DriftGreen = DriftBlue = 0;
  // Zero steps on a zero colour make the next DriftColour choose new ones at once, whereas
  // StartTurn begins with a climb.
  DriftStepRed = DriftStepGreen = DriftStepBlue = 0;
  SpeedUpToggle = false;
  LastScoreDrawn = 0;
}

void PlayTurnStateDigest(StateDigest& digest) {
  digest.Add(DriftRed, DriftGreen, DriftBlue, DriftStepRed, DriftStepGreen, DriftStepBlue, SpeedUpToggle,
             LastScoreDrawn);
}
