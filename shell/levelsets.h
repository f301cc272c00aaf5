// --levels: the level set a run plays or edits.
#pragma once
#include <string>

// Both main()s, in the data directory, before the demo starts: makes the
// set 'request' names (a set name, or a path to a .DAT file, which is
// first installed in levels/ under its own name) the one in use; empty
// leaves the shipped levels. 'create' (the editor) makes a missing set as
// a copy of the shipped levels. A refusal is written as one line,
// "command: reason", to standard error.
bool EnterLevelSet(const std::string& request, bool create, const std::string& command);
