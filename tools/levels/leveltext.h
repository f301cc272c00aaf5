// The level text: BRAMBO.DAT in a form a level maker reads and edits in
// any text editor. Per level a line "LEVEL n  PASSWORD XXXXXXXX  HEADER h
// [NAME ...]" and ten rows of eighteen cell tokens (the legend at the top
// of every written file tells the tokens).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "levels/levelfile.h"

struct LevelText {
  int Number = 0;
  std::string Password;  // NoPassword when none is known
  std::string Name;      // a working title for the level maker; not in the file
  uint8_t Header = 0;
  Grid Cells = {};
};

constexpr const char* NoPassword = "--------";

// False with a message naming the line when the text is not well formed.
bool ParseLevelText(const std::string& text, std::vector<LevelText>& levels, std::string& error);
// The canonical text of the levels, legend first.
std::string WriteLevelText(const std::vector<LevelText>& levels);

// The level file of the levels, record by record.
std::vector<uint8_t> CompileLevels(const std::vector<LevelText>& levels);
// The levels of a level file; passwords and names come from 'reference'
// (the text the file was once made from) when it has the level. False
// when the file does not end on a record boundary.
bool DecompileLevels(const std::vector<uint8_t>& file, const std::vector<LevelText>& reference,
                     std::vector<LevelText>& levels, std::string& error);

// The source of the game's LevelPasswords table; false with a message
// unless there are 80 levels with different passwords of eight letters.
bool WritePasswordTable(const std::vector<LevelText>& levels, std::string& source, std::string& error);
