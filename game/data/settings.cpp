#include "game/data/settings.h"

bool SoundOn = true;
uint8_t StartLevel = 1;
uint8_t PlayerCount = 1;
uint8_t GameSpeed = 1;
std::string PlayerNames[9];

// Provisional: the settings file lands with the front end.
void LoadDataFiles() {}
void WriteDefaultSettings() {}
void ReadSettings() {}
void WriteSettings() {}
