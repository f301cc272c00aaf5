// Falling berries and gadgets: the table of objects in flight.
#pragma once
#include <cstdint>

struct FallingObject {
  int16_t X;  // 0 marks a cleared entry
  int16_t Y;
  int16_t Kind;   // 1..8 a gadget, 17..26 a berry
  int16_t Burst;  // 0, or 4..10: the burst animation's frame
};

constexpr int FallingCapacity = 64;
extern FallingObject FallingObjects[FallingCapacity + 1];  // 1..64
extern uint8_t FallingCount;
extern uint8_t FramePhase;  // 1, 2, 3

// All four fields of all 64 entries to 0 (FallingCount is left alone).
void ClearFallingObjects();

// Once a frame: move, draw, catch and retire every object in flight.
void UpdateFalling(uint8_t player);
// The quib's collision test: falling objects it overlaps burst and turn it.
void QuibVsFalling(int16_t ix, uint8_t iy, bool& left, bool& right, bool& bottom, bool& top, double& vx, double& vy);
void BurstFalling(int i);
