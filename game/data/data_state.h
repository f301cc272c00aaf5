// The game's data in one place: settings, players, the hall of fame, the
// cheat flag, the generator and the tables the title fills.
#pragma once

class StateDigest;

// Back to before any file was read (default settings, empty names, the
// built-in ten, seed 0), and the digest of it; GameStateReset/Digest's part.
void DataStateReset();
void DataStateDigest(StateDigest& digest);
