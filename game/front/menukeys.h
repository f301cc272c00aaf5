// Typed keys as the front-end screens read them.
#pragma once
#include <cstdint>

// Takes the next key from the keyboard buffer, upper-cased. An extended key
// (arrow, function key) is taken whole, its scan code included, and reads
// as 0, so that its scan code is never mistaken for a letter.
uint8_t ReadMenuKey();
