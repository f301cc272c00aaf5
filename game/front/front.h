// The game's screens outside play, and the course of a game.
#pragma once
#include <cstdint>
#include <string>

void PlayGame(uint8_t playerCount, uint8_t startLevel);
void ShowScoreboard(uint8_t playerCount);

void TitleScreen();
void OptionsScreen();
void InstructionsScreen();
void ShowHallOfFame(bool waitForKey);
void EnterHallOfFame(uint8_t playerCount);
std::string EnterText(int16_t x, uint8_t y);
int32_t ScoreOf(const std::string& entry);

// The title animation as loaded and its digest (the scroller's included).
class StateDigest;
void TitleStateReset();
void TitleStateDigest(StateDigest& digest);
