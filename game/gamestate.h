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

// What a demo of the game digests, holds and tells: the state above, the
// level file, the settings and the hall of fame, the outcome. The game and its demo recorder
// call it before DemoStart.
void GameDemoSetUp();
