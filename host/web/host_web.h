// Pieces of the web host shared between its files. The page's script
// (host_web.js) calls the exported Web* functions from its event handlers;
// they only queue, and the queue is emptied at the program's delivery points.
#pragma once
#include <cstdint>

// The set-1 scan code of a browser key and the character it types (0 for
// none), from KeyboardEvent.code and .key; 'ctrl' turns letters into
// control characters. False for keys the PC keyboard does not have.
bool WebKeyToPc(const char* code, const char* key, bool ctrl, uint8_t& scanCode, uint8_t& character);
