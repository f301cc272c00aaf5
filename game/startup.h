// The top of the game: start-up, the main loop and the one orderly exit.
#pragma once

int GameMain();
[[noreturn]] void QuitProgram();
