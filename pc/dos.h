// DOS services: files in the working directory, interrupt vectors, the
// clock, text output and program end.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// Files in the working directory. Every name the programs use is looked up
// here, so this is the one place that knows where their files live.
// File names are matched without regard to case, as DOS did: an existing
// file whose name differs only in case is the file meant. New files are
// created with the name given.
std::string DosResolveName(const std::string& name);
// Find first: whether the name leads to a file (a link is followed).
bool DosFileExists(const std::string& name);
// Opens an existing file for reading. Only a regular file is opened, and
// nothing waits: a FIFO, a device or a folder gives nullptr, as a missing
// or unreadable file does.
std::FILE* DosOpenRead(const std::string& name);
// Creates or replaces 'name' with what 'write' puts into the file it is
// given (false from 'write': the content is incomplete). The content goes
// into a fresh file beside the file, named 'tempName' and this process's
// number (created exclusively, never through a link, so that programs
// saving at once never share it), is flushed to disk and renamed over it,
// so a crash leaves the old file or the new one, whole. A link of the
// running user's own is written at the file it names, one of another
// user's is left alone; the file keeps its permissions and owner. An
// existing file is written only when it is a regular file that may be read
// and written (for root: that its owner may write), else left exactly as
// it is, as it is in a folder that may not be written. False when the
// file was not written.
bool DosWriteFile(const std::string& name, const std::string& tempName, const std::function<bool(std::FILE*)>& write);
// Runs 'update' (a read, a merge and a DosWriteFile of 'name') holding an
// advisory lock on the lock file beside it, 'name' and ".LCK", so that
// programs updating the file at once take their turns and none loses what
// another wrote. Waits up to two seconds for the lock; without it (a
// folder that cannot be written, a lock held for good) 'update' runs all
// the same. Returns what 'update' returns.
bool DosLockedUpdate(const std::string& name, const std::function<bool()>& update);
// The whole of the file at 'path' (no lookup of the name), read only when
// it is a regular file of at most 'limit' bytes; the open never waits (a
// FIFO, a device). False with errno: ENOENT and the like, EINVAL (not a
// regular file), EFBIG (larger).
bool DosReadRegularFile(const std::string& path, size_t limit, std::string& bytes);
// Creates the file 'name' for writing only when nothing of that name is
// there, not even a link; nullptr (errno EEXIST, or another reason) else.
std::FILE* DosCreateNewFile(const std::string& name);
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
// Keeps the program's text off standard output (the host still sees it):
// --verify, which writes nothing there but its report, while it runs.
void DosSilenceText(bool silent);

// Termination (SIGTERM) and hang-up (SIGHUP) are taken as Ctrl-Break from
// now on: interrupt 23h is raised at the next delivery point, so the
// program leaves in its own order. The programs call it as they start.
void DosTakeSignalsAsBreak();

// What runs as the program ends, the one place every exit passes: DosExit
// calls each function added (the last added first, each once) with the exit
// code, and ends with the code the last one returns. A function added again
// moves to the end of the list, so what was set up last is undone first.
// Called by what sets up something to undo (GfxInit, the keyboard handler).
using ExitFunction = int (*)(int code);
void DosAtExit(ExitFunction function);

// INT 21h function 4Ch: ends the program. Hands the end to the machine's
// tap (a demo sees the program as it left the PC), runs the exit functions,
// then closes the audio device and the window if they are still open.
[[noreturn]] void DosExit(int code);
