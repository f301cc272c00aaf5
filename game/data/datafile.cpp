/*
 * A set of lines already written lets TellOnce drop repeats until ForgetToldLines.
 */
#include "game/data/datafile.h"

#include <set>

#include "pc/dos.h"

static std::set<std::string> ToldLines;

void TellOnce(const std::string& line) {
  if (ToldLines.insert(line).second) DosWriteLine(line);
}

void ForgetToldLines() { ToldLines.clear(); }
