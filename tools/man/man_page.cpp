// Writes a manual page from its template, with the synopsis and the
// options of the program's rows of the command-line table:
//   man_page game|editor|server <template> <output>
// The template's lines "@SYNOPSIS@" and "@OPTIONS@" are replaced.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "shell/command_line.h"

namespace {

// Plain text as roff shows it: hyphens as minus signs (what the reader
// types), backslashes escaped, no line taken for a request.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

std::string Synopsis(const std::string& command, OptionFor program) {
  std::string out = ".B " + Roff(command) + "\n.RI [ option ]...\n";
  for (const CommandLineOption& row : OptionsOf(program))
    if (row.Name.rfind("--", 0) != 0) out += ".RB [ " + Roff(row.Name) + " ]\n";
  return out;
}

std::string Options(OptionFor program) {
  std::string out;
  for (const CommandLineOption& row : OptionsOf(program)) {
    out += ".TP\n";
    if (row.Value.empty())
      out += ".B " + Roff(row.Name) + "\n";
    else
      out += ".BI \"" + Roff(row.Name) + " \" " + Roff(row.Value) + "\n";
    out += Roff(row.Manual) + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc == 4 ? argv[1] : "";
  if (which != "game" && which != "editor" && which != "server") {
    std::cerr << "usage: man_page game|editor|server <template> <output>\n";
    return 2;
  }
  const OptionFor program = which == "game" ? ForGame : which == "editor" ? ForEditor : ForServer;
  const std::string command = which == "game" ? "bramboberry" : "bramboberry-" + which;
  std::ifstream in(argv[2]);
  if (!in) {
    std::cerr << "man_page: cannot read " << argv[2] << "\n";
    return 1;
  }
  std::ostringstream page;
  for (std::string line; std::getline(in, line);) {
    if (line == "@SYNOPSIS@")
      page << Synopsis(command, program);
    else if (line == "@OPTIONS@")
      page << Options(program);
    else
      page << line << "\n";
  }
  std::ofstream out(argv[3]);
  out << page.str();
  if (!out.flush()) {
    std::cerr << "man_page: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
