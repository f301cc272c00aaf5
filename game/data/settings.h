// The settings and the settings file BRAMBO.INI.
#pragma once
#include <cstdint>
#include <string>

constexpr const char* SettingsFileName = "BRAMBO.INI";

extern bool SoundOn;
extern uint8_t StartLevel;          // 1..80
extern uint8_t PlayerCount;         // 1..8
extern uint8_t GameSpeed;           // 1..7
extern std::string PlayerNames[9];  // 1..8, at most 8 characters

// Start-up (GameMain): writes the default BRAMBO.INI and BRAMBO.HI where
// they are missing, then reads both; every failure may be told again.
void LoadDataFiles();
// The twelve default lines into BRAMBO.INI, when LoadDataFiles finds none;
// the settings in memory are left alone.
void WriteDefaultSettings();
// BRAMBO.INI into the settings (lines cut to 25, values out of range as 1);
// a file missing or unreadable gives the defaults, unreadable told once.
void ReadSettings();
// The settings into BRAMBO.INI through BRM2.INI: the options screen as it
// closes and QuitProgram. A file that cannot be written is told once.
void WriteSettings();
