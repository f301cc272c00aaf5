// The games kept in demos/ of the data directory: each game played is
// written there as a demo of its own when it ends; the last DemoKeptGames
// stay, and so does every game that entered the hall of fame, until the
// player deletes it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/demo_outcome.h"

constexpr int DemoKeptGames = 20;
// A kept game's demo holds the run from the program's start: a run whose
// stream passes this keeps no more games (about a day of play).
constexpr long DemoMaxKeptBytes = 8l << 20;

// Writes 'demo' into 'dir' under a name that sorts by time and says the
// first player's score (2026-12-25_1412_P1-12840.dem), then removes the
// kept games beyond the last ones that took no hall-of-fame place. A write
// that fails is told once and play goes on (DemoGameEnded).
void KeepGame(const std::string& dir, const std::vector<uint8_t>& demo, const DemoOutcome& outcome);
// --list-demos: the games kept in 'dir', oldest first, with the date, the
// players, their scores and the levels reached; returns the exit code.
int DemoListKept(const std::string& dir);
// What the last game of the game demo at 'path' achieved; false when it is
// none, or damaged (demo.cpp, for pruning and listing).
bool DemoFileOutcome(const std::string& path, DemoOutcome& outcome);
