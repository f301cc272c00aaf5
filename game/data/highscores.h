// The hall of fame's table and the high-score file BRAMBO.HI (a level
// set of levels/ keeps its own, levels/NAME.HI: CurrentLevelSet).
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

extern std::string HighScores[11];  // 1..10, "name@score"

// BRAMBO.HI into HighScores 1..10 at start-up (LoadDataFiles); an unreadable
// file gives the built-in ten, told once; a cut-off record reads "@0".
void ReadHighScores();
// The ten records of BRAMBO.HI as they are now into table 1..10; false
// (the table untouched) when the file cannot be read.
bool ReadHighScoreFile(std::string (&table)[11]);
// HighScores 1..10 into BRAMBO.HI through BRM2.HI (EnterHallOfFame); a
// file that cannot be written is told once.
void WriteHighScores();
// WriteHighScores under the file's lock, after 'merge' has been given the
// table the file holds now (not called when it cannot be read), so that
// what another program wrote since the start is not lost (EnterHallOfFame).
bool UpdateHighScoreFile(const std::function<void(const std::string (&)[11])>& merge);
// The built-in ten into BRAMBO.HI, when LoadDataFiles finds none; the
// table in memory is left alone.
void WriteDefaultHighScores();
// One record: a key byte, then characters XOR a key counting up from it, to
// a "!"; 25 kept at most; a record cut short or over 255 reads "@0".
void ReadScrambledString(std::FILE* file, std::string& out);
// One record: a random key byte, then s without its "!"s and a closing "!",
// each XOR a key counting up from it (254 wraps to 0).
void WriteScrambledString(std::FILE* file, const std::string& s);

// The built-in ten, as before any file was read (DataStateReset).
void ResetHighScores();
