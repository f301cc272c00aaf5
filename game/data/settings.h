// The settings and the settings file BRAMBO.INI.
#pragma once
#include <cstdint>
#include <string>

extern bool SoundOn;
extern uint8_t StartLevel;   // 1..80
extern uint8_t PlayerCount;  // 1..8
extern uint8_t GameSpeed;    // 1..7
extern std::string PlayerNames[9];  // 1..8, at most 8 characters

void LoadDataFiles();
void WriteDefaultSettings();
void ReadSettings();
void WriteSettings();
