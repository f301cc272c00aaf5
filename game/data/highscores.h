// The hall of fame's table and the high-score file BRAMBO.HI.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

extern std::string HighScores[11];  // 1..10, "name@score"

void ReadHighScores();
void WriteHighScores();
void WriteDefaultHighScores();
void ReadScrambledString(std::FILE* file, std::string& out);
void WriteScrambledString(std::FILE* file, const std::string& s);

// The built-in ten, as before any file was read.
void ResetHighScores();
