#include "shell/settings_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pc/dos.h"

static std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A line as it can be shown on a terminal: bytes other than printable
// ASCII as \xNN, so that a binary file says nothing to the terminal.
static std::string Escaped(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = uint8_t(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      shown += c;
    } else {
      char code[5];
      std::snprintf(code, sizeof code, "\\x%02X", byte);
      shown += code;
    }
  }
  return shown;
}

std::string ReadSettingLines(const std::string& text,
                             const std::function<bool(const std::string& name, const std::string& value)>& apply) {
  std::string problems;
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    const std::string content = Trimmed(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    const size_t equals = content.find('=');
    if (equals == std::string::npos ||
        !apply(Trimmed(content.substr(0, equals)), Trimmed(content.substr(equals + 1)))) {
      problems += "line " + std::to_string(number) + " is not used: " + Escaped(content) + "\n";
    }
  }
  return problems;
}

bool ParseSettingNumber(const std::string& value, double low, double high, double& number) {
  char* end = nullptr;
  const double parsed = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != 0 || !(parsed >= low && parsed <= high)) return false;
  number = parsed;
  return true;
}

// Regular files only, bounded, and the open never waits (a FIFO planted in
// its place blocks nothing).
bool ReadSettingsFile(const std::string& path, std::string& text) {
  return DosReadRegularFile(path, MaxSettingsFileBytes, text);
}
