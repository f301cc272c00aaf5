// The settings files of our own beside the DOS game's (the pad's, the
// controls'): one "name = value" a line, '#' starts a comment, kept where
// UserConfigFile says.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

// Hands each line's name and value, trimmed, to 'apply'; a line without
// "=" or that 'apply' refuses is named in the result, one line each.
std::string ReadSettingLines(const std::string& text,
                             const std::function<bool(const std::string& name, const std::string& value)>& apply);
// A number from low to high, the whole value; false leaves 'number' as it was.
bool ParseSettingNumber(const std::string& value, double low, double high, double& number);
// The whole of the settings file at 'path', a regular file of at most
// MaxSettingsFileBytes; false when there is none or it is not such a file.
constexpr size_t MaxSettingsFileBytes = 64 * 1024;
bool ReadSettingsFile(const std::string& path, std::string& text);
