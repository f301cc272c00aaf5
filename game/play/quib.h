// The quib: the ball, flying with a real-valued position and velocity and
// colliding by reading back the screen.
#pragma once
#include <cstdint>

// Conversion to an integer rounding toward zero.
inline int32_t Trunc(double value) { return int32_t(value); }

extern double QuibX, QuibY;  // top-left corner of the 7 x 7 picture
extern double QuibVX, QuibVY;
extern double QuibPrevX, QuibPrevY;
extern bool QuibOnBanana;
extern bool LaunchLatch;  // while set, a held left button does not launch
extern uint8_t QuibSpeedSq;
extern uint8_t FramesSinceRebound;
extern uint8_t RapidRebounds;
extern int16_t FramesSinceBananaHit;
extern int16_t BananaHitsSinceBerry;
extern bool LifeLost;

// The slope of the banana's surface in hundredths, indexed -20..52.
struct ShapeTable {
  int8_t Values[73];
  int operator[](int i) const { return Values[i + 20]; }
};
extern const ShapeTable BananaShape;

// Every frame while resting: follow the banana; launch on a press.
void RestQuibOnBanana();
// A new random upward velocity of speed sqrt(QuibSpeedSq).
void LaunchQuib(bool sound);
// Every frame in flight: advance and collide.
void MoveQuib();
// The collision test of MoveQuib at the quib's new place.
void QuibCollision();
// The turn off the banana at the quib's place along it; called by QuibCollision.
void BananaRebound();
// Rebound bookkeeping for the stuck-quib check; called for every side rebound.
void CountRebound();
// Both limit x to 62..311 in the caller's variable first.
void EraseQuib(double& x, double& y);
void DrawQuib(double& x, double& y);
// End of frame: a quib trapped in rapid rebounds goes back onto the banana.
void CheckStuckQuib();
