// The game's data in one place: settings, players, the hall of fame, the
// cheat flag, the generator and the tables the title fills.
#pragma once

class StateDigest;

// As loaded, before any file was read.
void DataStateReset();
void DataStateDigest(StateDigest& digest);
