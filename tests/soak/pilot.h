// The autopilot: plays as a decent player would, through the headless
// host's mouse and keys only. It keeps the banana under the quib's landing
// point, launches, fetches falling berries and gadgets while the quib is
// high, selects and uses gadgets, bends the banana, holds the speed-up
// button now and then and types a name when the hall of fame asks for one.
// Everything it does follows from its seed and the game's state.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

struct PilotStyle {
  uint32_t Seed = 1;
  // Cheat keys (needs CheatMode): F4 and the bomb end this share of the
  // levels at once, the other function keys hand out gadgets now and then.
  int NukePercent = 0;
  bool CheatGadgets = false;
  // Play frames of each player after which the pilot lets every quib of
  // that player drop, and play frames of the game after which it presses
  // Escape.
  uint64_t GiveUpAfter = 20000;
  uint64_t QuitAfter = 60000;
  std::string Name = "SOAK";  // typed at the hall of fame's prompt
  // A human's limits; all 0 is the pilot that sees everything at once.
  // What the pilot sees of the quib is this many play frames old.
  int ReactionFrames = 0;
  // The landing place is misjudged by up to this many pixels, drawn anew
  // for every descent; the misjudgement halves as the quib comes close.
  int AimError = 0;
  // Banana pixels a play frame the hand moves at most (the banana's own
  // limit is 8).
  int HandSpeed = 0;
  // Expects the quib to turn back from berries in its way.
  bool SeesBerries = false;
};

// A player with a human's reaction time, judgement and hand: on the first
// levels it nearly always keeps its lives, on hard ones it often does not.
PilotStyle HumanPilot(uint32_t seed);

struct PilotCounts {
  uint64_t PlayFrames = 0;
  uint64_t Levels = 0;  // level starts seen
  uint64_t Completed = 0;
  uint64_t LivesLost = 0;
  uint64_t Nuked = 0;
  uint64_t Launches = 0;
  uint64_t KeysTyped = 0;
  bool Quit = false;
  bool WentPast80 = false;  // a player came back to level 1 from level 80
  int HighestLevel = 0;
};

class Autopilot {
 public:
  explicit Autopilot(const PilotStyle& style);
  // Every retrace; playFrame: the play loop has run a frame since the last.
  void Frame(bool playFrame);
  const PilotCounts& Counts() const { return Done; }

 private:
  uint32_t Next(uint32_t n);  // 0..n-1
  bool Chance(int percent) { return int(Next(100)) < percent; }
  void PlayFrame(int player);
  void NewLevel(int player);
  void Steer(int target);
  struct Landing {
    double X, VX, VY;
    int Frames;
  };
  Landing ForecastLanding() const;
  void ChooseAim();
  int LandingTarget(int& framesToLand);
  int FetchTarget(int landTarget, int framesToLand);
  void Buttons(int player);
  void Keys(int player);
  void Key(uint8_t scanCode, bool down);
  void TypeName();

  PilotStyle Style;
  PilotCounts Done;
  uint64_t State;
  int LevelPlayer = 0, LevelNumber = -1;
  int LastLevelOf[9] = {};
  uint64_t FramesOf[9] = {};
  uint64_t LevelFrames = 0;
  bool NukeThisLevel = false;
  int AimOffset = 16;  // where along the banana the quib should land
  bool Descending = false;
  int RestFrames = 0;  // frames left before a resting quib is launched
  int RestTarget = 200;
  int LeftHeld = 0;  // frames the left button stays down
  bool LeftDown = false, RightDown = false;
  int RightFrames = 0;
  int WantedSlot = 0;
  uint8_t ArrowHeld = 0;  // scan code of the arrow held, 0 none
  int ArrowFrames = 0;
  uint8_t FunctionHeld = 0;
  size_t NameTyped = 0;
  int TypeGap = 0;
  std::deque<int> Seen;  // targets of the last ReactionFrames play frames
  int Misjudged = 0;     // this descent's error in pixels
};
