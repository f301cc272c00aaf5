// Everything the game keeps between two moments, module by module: the one
// list of its state.
#pragma once

class StateDigest;

// Every module back to its state as the program is loaded: what the game
// starts from, and what every test of the game's procedures starts from.
void GameStateReset();
// The digest of all of it, for demo checkpoints and tests that compare
// whole runs (the machine's part is added by DemoStateDigest).
void GameStateDigest(StateDigest& digest);
