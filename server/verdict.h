// What a verifier run proves about a submitted game.
#pragma once
#include <string>

#include <vector>

#include "server/database.h"
#include "server/server_files.h"
#include "server/verifier.h"

// The installed set a run was played on: the one with the level file
// 'levels', the one called 'recorded' (its recorded set) among several;
// on a retired level file, the set called 'recorded'; null when none has
// it. For the verdict and the run's page.
const InstalledSet* SetPlayed(const std::vector<InstalledSet>& sets, const std::string& levels,
                              const std::string& recorded);

// The verdict on one run: verified only when the replay went as recorded
// (exit 0 and "verified": true), in the game, on the level file of one of
// the installed 'sets', within 'maxRetraces' (0: any length); the players'
// scores are then taken from the report, for the board of that set (the
// one of the recorded name when several sets have the file). Anything else
// is a rejection with a reason a person can read.
Verdict JudgeRun(const VerifierRun& run, const VerifierSetup& setup, const std::vector<InstalledSet>& sets);
