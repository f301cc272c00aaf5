#include "shell/settings_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

static std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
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
      problems += "line " + std::to_string(number) + " is not used: " + content + "\n";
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

// Through C's files: the streams of C++ would double the programs' size in a browser.
bool ReadSettingsFile(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char block[4096];
  for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, got);
  std::fclose(file);
  return true;
}
