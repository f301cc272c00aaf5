// The pictures F12 saves into the data folder.
#pragma once
#include <string>

// F12: the picture as shown into the first SHOTnnnn.PNG of the working
// directory that no entry has taken (one look at the folder finds it),
// created only where nothing of the name is, not even a link. Says so
// when all 9999 names are taken, or when the picture cannot be written (it
// is then removed). Returns the name written, or "".
constexpr int MaxScreenshots = 9999;
std::string SaveScreenshot();
