/*
 * Runs the title: sixteen berries swing along a changing curve above the scrolling text until P,
 * Escape, the left button or a chosen level set ends it. Each pass places the berries, works out
 * the motion for the next pass, redraws them, steps the scroller and reads the input. Sub-screens
 * are called from within a pass, so the animation stands still meanwhile and goes on from the same
 * state.
 */
#include <cmath>

#include "game/data/passwords.h"
#include "game/data/trig.h"
#include "game/front/front.h"
#include "game/front/menukeys.h"
#include "game/front/scroller.h"
#include "game/sound/sound.h"
#include "game/startup.h"
#include "gfx/artwork.h"
#include "gfx/gfx.h"
#include "gfx/palette.h"
#include "input/mouse.h"
#include "levels/random.h"
#include "pc/bioskeys.h"
#include "pc/digest.h"
#include "soundkit/soundkit.h"

static const uint8_t KeyEscape = 27;
static const uint8_t LScanCode = 0x26;

struct BerrySprite {
  uint8_t X, Y, PrevX, PrevY;
};

static BerrySprite Sprites[17];  // 1..16
static int Frame, FrameDirection;
static bool FrameToggle;
// Phase moves all the berries along the curve; RateX and RateY are the angles, in radians, over
// which the sixteen are spread.
static double Phase;           // t
static uint16_t RateCounterX;  // a
static uint16_t RateCounterY;  // b
static double RateX, RateY;    // fx, fy
static bool FirstPass;

// Pascal's Round: halves away from zero.
static int Nearest(double v) { return int(std::round(v)); }

static void StartAnimation() {
  Frame = 1;
  FrameDirection = 1;
  FrameToggle = false;
  Phase = 0;
  RateCounterX = RateCounterY = 628;
  RateX = RateY = 6.28;
  FirstPass = true;
}

// Berries go in pairs: k 1 and 2 share picture 1, k 15 and 16 picture 8.
static const Image* SpritePicture(int frame, int k) { return BerryPicture(frame, (k + 1) / 2); }

static void PlaceSprites() {
  for (int k = 1; k <= 16; ++k) {
    BerrySprite& s = Sprites[k];
    s.PrevX = s.X;
    s.PrevY = s.Y;
    // 200 table steps make a radian, 1256 about a full turn. At the start, k = 8 gives 8 / 16 *
    // 6.28 * 200 = 628, half a turn.
    const int iX = Nearest((k / 16.0 * RateX + Phase) * 200) % 1256;
    s.X = uint8_t(Nearest(160 - 80 * SinTable[iX]));
    const int iY = Nearest((k / 16.0 * RateY + Phase) * 200) % 1256;
    s.Y = uint8_t(Nearest(103 + 40 * CosTable[iY]));
    // There is no earlier place to erase yet; a stale one would black a box elsewhere on the
    // picture.
    if (FirstPass) {
      s.PrevX = s.X;
      s.PrevY = s.Y;
    }
  }
  FirstPass = false;
}

static void UpdateMotion() {
  Phase += 0.05;
  // The counter runs from 1 to 1256 and then back to 1. The one for x steps only when this one is
  // a multiple of 5.
  RateCounterY = uint16_t(RateCounterY % 1256 + 1);
  RateY = SinTable[RateCounterY] * 25.12 + 12.56;
  if (RateCounterY % 5 == 0) RateCounterX = uint16_t(RateCounterX % 1256 + 1);
  RateX = (SinTable[RateCounterX] * 628 + 628) / 100;
}

static void EraseSprites(bool atPrevious) {
  for (int k = 1; k <= 16; ++k) {
    const BerrySprite& s = Sprites[k];
    FillBox(atPrevious ? s.PrevX : s.X, atPrevious ? s.PrevY : s.Y, 14, 14, 0);
  }
}

static void DrawSprites(int frame) {
  for (int k = 1; k <= 16; ++k) PutImageKeyed(Sprites[k].X, Sprites[k].Y, SpritePicture(frame, k));
}

static void NextFrame() {
  FrameToggle = !FrameToggle;
  // Every second call changes the frame, giving 1, 2, 3, 2, 1 and so on.
  if (!FrameToggle) return;
  Frame += FrameDirection;
  if (Frame == 1 || Frame == 3) FrameDirection = -FrameDirection;
}

// Step 12 of a pass: returns true when the loop ends after this pass.
static bool ReadTitleInput(uint8_t& key) {
  MouseRead();
  const bool keyWaiting = BiosKeyWaiting();
  if (!keyWaiting && !MouseButtons.Left) return false;
  // No test below answers to Z, so a click alone opens no sub-screen.
  key = 'Z';
  if (keyWaiting) key = ReadMenuKey();
  MouseRead();
  // Settled before a sub-screen opens, so a button pressed inside one does not end the title.
  const bool leave = key == 'P' || key == KeyEscape || MouseButtons.Left;
  MachineOfferAside(0, nullptr);  // the sub-screens' L is their own
  if (key == 'G') InstructionsScreen();
  if (key == 'H') ShowHallOfFame(true);
  if (key == 'O') OptionsScreen();
  if (key == 'C') ControlsScreen();
  MachineOfferAside(LScanCode, &LevelSetScreen);
  return leave;
}

// Thirty milliseconds, to the nearest whole retrace.
static void WaitThirtyMilliseconds() {
  WaitRetrace();
  WaitRetrace();
}

static void CloseTitle() {
  StopMusic();
  for (int frame = 4; frame <= 11; ++frame) {
    // The berries no longer move, so they are erased where they stand, not at their previous
    // places.
    EraseSprites(false);
    DrawSprites(frame);
    WaitThirtyMilliseconds();
    WaitRetrace();
  }
  EraseSprites(false);
  FadeOut(false);
  PaletteBlack();
  LoadEffects();
}

void TitleScreen() {
  FillBox(0, 0, 320, 200, 0);
  CheatMode = false;
  FillTrigTables();
  PaletteBlack();
  PutImage(2, 0, TitlePicture);
  PutImage(0, 55, TitleSidePictures[0]);
  PutImage(274, 55, TitleSidePictures[1]);
  LoadGamePalette();
  ResetScroller();
  StartAnimation();
  StartMusic();
  PaletteShow();
  MachineOfferAside(LScanCode, &LevelSetScreen);

  uint8_t key = 0;
  bool leave;
  do {
    PlaceSprites();
    SoundKitPoll();
    UpdateMotion();
    // All the old places are blacked before any berry is drawn, since erasing in between could cut
    // into a neighbour.
    EraseSprites(true);
    DrawSprites(Frame);
    NextFrame();
    Randomize();
    SoundKitPoll();
    NextScrollerColumn();
    SoundKitPoll();
    DrawScrollerBand();
    AdvanceScrollerHead();
    leave = ReadTitleInput(key) || !LevelSetChosen().empty();
    SoundKitPoll();
    WaitRetrace();
  } while (!leave);

  // ReadTitleInput makes the offer again even on the pass that leaves, so it is withdrawn here.
  MachineOfferAside(0, nullptr);
  CloseTitle();
  if (key == KeyEscape) QuitProgram();
}

void TitleStateReset() {
  for (BerrySprite& sprite : Sprites) sprite = BerrySprite{};
  Frame = FrameDirection = 0;
  FrameToggle = FirstPass = false;
  Phase = RateX = RateY = 0;
  RateCounterX = RateCounterY = 0;
  ResetScroller();
}

void TitleStateDigest(StateDigest& digest) {
  for (const BerrySprite& s : Sprites) digest.Add(s.X, s.Y, s.PrevX, s.PrevY);
  digest.Add(Frame, FrameDirection, FrameToggle, Phase, RateCounterX, RateCounterY, RateX, RateY, FirstPass);
  ScrollerStateDigest(digest);
}
