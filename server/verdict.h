// What a verifier run proves about a submitted game.
#pragma once
#include <string>

#include "server/database.h"
#include "server/verifier.h"

// The verdict on one run: verified only when the replay went as recorded
// (exit 0 and "verified": true), in the game, on the level file whose
// digest is 'officialLevels', within 'maxRetraces' (0: any length); the
// players' scores are then taken from the report. Anything else is a
// rejection with a reason a person can read.
Verdict JudgeRun(const VerifierRun& run, const VerifierSetup& setup, const std::string& officialLevels);
