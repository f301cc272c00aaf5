// DOS services: files in the working directory, interrupt vectors, the
// clock, text output and program end.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// File names are matched without regard to case, as DOS did: an existing
// file whose name differs only in case is the file meant. New files are
// created with the name given.
std::string DosResolveName(const std::string& name);
bool DosFileExists(const std::string& name);           // find first
std::FILE* DosOpen(const std::string& name, const char* mode);  // fopen on the resolved name
bool DosDelete(const std::string& name);
bool DosRename(const std::string& from, const std::string& to);
// Replaces 'to' by 'from' in one step, after flushing 'from' to disk.
bool DosReplaceFile(const std::string& from, const std::string& to);
// As DOS's APPEND: a file opened for reading that the working directory
// does not hold is read from 'dir' instead (empty: nowhere else). Nothing
// else looks there; writes stay in the working directory.
void DosAppendDirectory(const std::string& dir);

// INT 21h functions 35h and 25h. An interrupt handler takes no arguments.
// Vectors used: 08h (timer, raised at the PIT rate inside the waiting
// calls), 09h (keyboard, raised for every key event) and 23h (Ctrl-Break:
// raised when the window's close button is pressed; the default handler
// ends the program with exit code 0).
using InterruptHandler = void (*)();
InterruptHandler DosGetVector(uint8_t number);
void DosSetVector(uint8_t number, InterruptHandler handler);

// INT 21h function 2Ch: the time of day (virtual on the headless host).
void DosGetTime(uint8_t& hour, uint8_t& minute, uint8_t& second, uint8_t& hundredths);

// Text output to standard output (the text screen).
void DosWriteLine(const std::string& line);

// INT 21h function 4Ch: ends the program. Closes the window and the audio
// device if they are still open.
[[noreturn]] void DosExit(int code);
