// Writing the game's small data files without ever losing them.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

// Creates 'name' anew: the content goes into 'tempName' first, is flushed to
// disk and then takes the place of 'name' in one step, so a crash or a power
// cut leaves the old file or the new one, whole. A file that cannot be
// written is left as it was, silently.
void WriteDataFile(const std::string& name, const std::string& tempName,
                   const std::function<void(std::FILE*)>& write);
