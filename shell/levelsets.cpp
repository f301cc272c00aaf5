/*
 * Settles which level set a run uses, from a set name or from a path to a file. A request with a
 * slash is a path: the file is checked and installed first, and from then on its bare name is
 * treated like a name typed directly.
 */
#include "shell/levelsets.h"

#include <strings.h>

#include <cstdio>

#include "pc/dos.h"
#include "pc/level_set.h"

// A level file from elsewhere becomes the set of its name in levels/; a
// different set of that name already there is kept, and the file refused.
static bool InstallLevelFile(const std::string& path, std::string& name, std::string& error) {
  const std::string file = path.substr(path.rfind('/') + 1);
  name = file.size() > 4 ? file.substr(0, file.size() - 4) : "";
  if (file.size() <= 4 || strcasecmp(file.c_str() + file.size() - 4, ".DAT") != 0 || !LevelSetNameValid(name)) {
    error = path + " is no level set file (NAME.DAT, NAME of letters, digits, - and _).";
    return false;
  }
  if (LevelSetRecords(path) == 0) {
    error = path + " is no level set: a set is 1 to 80 levels of 541 bytes.";
    return false;
  }
  // UseLevelSet serves here as a test for an installed set of that name, but success switches
  // CurrentLevelSet, so the old value is put back. Equal digests mean the file is already
  // installed, and nothing is copied.
  const LevelSet kept = CurrentLevelSet;
  std::string ignored;
  if (UseLevelSet(name, false, ignored)) {
    const std::string installed = CurrentLevelSet.LevelFile;  // BRAMBO.DAT for the shipped name
    const bool same = LevelFileDigestOf(installed) == LevelFileDigestOf(path);
    CurrentLevelSet = kept;
    if (!same) error = installed + " is another set of that name; " + path + " is not installed.";
    return same;
  }
  const bool copied = CopyLevelFile(path, name);
  if (!copied) error = "Cannot install " + path + " in " + LevelSetFolder + "/.";
  return copied;
}

bool EnterLevelSet(const std::string& request, bool create, const std::string& command) {
  if (request.empty()) return true;
  std::string name = request, error;
  const bool isFile = request.find('/') != std::string::npos;
  // A path never creates a set from the shipped levels, even in the editor.
  if ((!isFile || InstallLevelFile(request, name, error)) && UseLevelSet(name, create && !isFile, error)) return true;
  std::fprintf(stderr, "%s: %s\n", command.c_str(), error.c_str());
  return false;
}
