// The rules the game's state must keep, checked after every retrace of a
// soak game. A play frame is one in which the play loop advanced the frame
// phase since the last retrace: only then is the state of a running level
// consistent; introductions, fades, scoreboards and name entry are skipped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class InvariantChecker {
 public:
  // A new game of this many players is about to start at this speed.
  void StartGame(uint8_t playerCount, uint8_t speed);
  // Every retrace; playFrame as above.
  void Frame(bool playFrame);
  // After PlayGame has returned: the settings and the hall of fame.
  void EndGame();

  const std::vector<std::string>& Faults() const { return Found; }
  uint64_t FaultCount() const { return Count; }

 private:
  void Fault(const std::string& what);
  void CheckScores();
  void CheckPlayFrame();
  void CheckFalling();
  void CheckGadgets(int player);

  uint8_t Players = 1;
  uint8_t Speed = 1;
  int32_t LastScore[9] = {};
  uint8_t LastSpeed[9] = {};
  int TopBandFrames = 0;
  std::vector<std::string> Found;  // the first few, with where they happened
  uint64_t Count = 0;
};

// The player whose turn is running (from the play loop's turn variables).
int CurrentPlayer();
