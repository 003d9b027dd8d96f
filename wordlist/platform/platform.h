// What the word-search programs ask of the system they run on.
#pragma once
#include <cstddef>
#include <string>

// True when standard input is an interactive terminal.
bool stdin_is_terminal();

// The full path of the running program, links resolved where the system can
// tell; argument 0 when it cannot.
std::string own_program_path(const char* argv0);

// Writes up to `length` bytes to the file descriptor, as the system's write
// call does: the number written, or -1 with errno set.
std::ptrdiff_t write_some(int fd, const char* data, size_t length);
