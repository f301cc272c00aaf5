/*
 * Reads demos.txt from top to bottom and lets the last line that says autorecord=on or
 * autorecord=off decide; without one the answer is on.
 */
#include "shell/autorecord.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "shell/datadir.h"

bool AutoRecordWanted() {
  std::ifstream settings(UserConfigFile("demos.txt"));
  std::string line;
  bool wanted = true;
  while (std::getline(settings, line)) {
    // Without a '#' find gives npos and the whole line stays.
    line = line.substr(0, line.find('#'));
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; }),
               line.end());
    if (line == "autorecord=off") wanted = false;
    if (line == "autorecord=on") wanted = true;
  }
  return wanted;
}
