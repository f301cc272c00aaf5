// What the game says about its data files that cannot be read or written:
// each line once a run, so a file refused at every write is told of once.
#pragma once
#include <string>

// Writes 'line' to standard output unless it was written already; the
// settings and high-score files tell their failures through it.
void TellOnce(const std::string& line);
// A run begins (LoadDataFiles): every line may be told again.
void ForgetToldLines();
