// The level tool: turns the level text into BRAMBO.DAT and the game's
// password table, any BRAMBO.DAT back into text, and checks a level text
// (berries to count, berries in reach, walls of the one wall look).
//
//   leveltool compile <levels.txt> <BRAMBO.DAT>
//   leveltool passwords <levels.txt> <passwords.cpp>
//   leveltool decompile <BRAMBO.DAT> <levels.txt> [<old levels.txt>]
//   leveltool check <levels.txt>
//
// decompile takes the passwords and names from the old text when given, so
// that a level file saved by the editor can be brought back into the text.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/levels/leveltext.h"
#include "tools/levels/reach.h"
#include "tools/levels/walls.h"

static bool ReadFile(const std::string& path, std::string& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

static bool WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out.write(contents.data(), std::streamsize(contents.size()));
  out.close();
  return bool(out);
}

static int Fail(const std::string& message) {
  std::fprintf(stderr, "leveltool: %s\n", message.c_str());
  return 1;
}

static bool ReadLevels(const std::string& path, std::vector<LevelText>& levels, std::string& error) {
  std::string text;
  if (!ReadFile(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  if (!ParseLevelText(text, levels, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Every level needs berries to count, the quib must be able to get at
// each of them, and walls must look like walls and like nothing else.
static int Check(const std::vector<LevelText>& levels) {
  int faults = 0;
  for (const LevelText& level : levels) {
    if (CountBerries(level.Cells) == 0) {
      std::fprintf(stderr, "level %d: no berries to count\n", level.Number);
      ++faults;
    }
    for (const auto& [column, row] : SealedBerries(level.Cells)) {
      std::fprintf(stderr, "level %d: berry at column %d, row %d is sealed off\n", level.Number, column, row);
      ++faults;
    }
    for (const LookFault& fault : WallLookFaults(level.Cells)) {
      std::fprintf(stderr, "level %d: column %d, row %d: %s\n", level.Number, fault.Column, fault.Row,
                   fault.What.c_str());
      ++faults;
    }
  }
  return faults == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<LevelText> levels;
  std::string error;
  if (args.size() == 3 && args[0] == "compile") {
    if (!ReadLevels(args[1], levels, error)) return Fail(error);
    const std::vector<uint8_t> file = CompileLevels(levels);
    if (!WriteFile(args[2], std::string(file.begin(), file.end()))) return Fail("cannot write " + args[2]);
    return 0;
  }
  if (args.size() == 3 && args[0] == "passwords") {
    std::string source;
    if (!ReadLevels(args[1], levels, error)) return Fail(error);
    if (!WritePasswordTable(levels, source, error)) return Fail(args[1] + ": " + error);
    if (!WriteFile(args[2], source)) return Fail("cannot write " + args[2]);
    return 0;
  }
  if ((args.size() == 3 || args.size() == 4) && args[0] == "decompile") {
    std::string file;
    std::vector<LevelText> reference;
    if (!ReadFile(args[1], file)) return Fail("cannot read " + args[1]);
    if (args.size() == 4 && !ReadLevels(args[3], reference, error)) return Fail(error);
    if (!DecompileLevels(std::vector<uint8_t>(file.begin(), file.end()), reference, levels, error))
      return Fail(args[1] + ": " + error);
    if (!WriteFile(args[2], WriteLevelText(levels))) return Fail("cannot write " + args[2]);
    return 0;
  }
  if (args.size() == 2 && args[0] == "check") {
    if (!ReadLevels(args[1], levels, error)) return Fail(error);
    return Check(levels);
  }
  return Fail(
      "usage: leveltool compile <levels.txt> <BRAMBO.DAT> | passwords <levels.txt> <passwords.cpp> | "
      "decompile <BRAMBO.DAT> <levels.txt> [<old levels.txt>] | check <levels.txt>");
}
