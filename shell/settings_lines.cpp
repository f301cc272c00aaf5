#include "shell/settings_lines.h"

#include <cstdlib>
#include <sstream>

static std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string ReadSettingLines(const std::string& text,
                             const std::function<bool(const std::string& name, const std::string& value)>& apply) {
  std::string problems;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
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
