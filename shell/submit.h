// The one place the game talks to the network, and only when asked:
// bramboberry --submit FILE --server URL.
#pragma once
#include <string>

// Uploads the demo 'file' to the hall-of-fame server at 'server' (http or
// https), prints the address of the run's page, waits up to two minutes
// for the verdict and prints it. Returns the exit code: 0 verified, 1
// rejected or no verdict in time, 2 the upload failed or was refused.
// Called by the game's main() instead of the game.
int SubmitDemo(const std::string& file, const std::string& server);
