// What the word-search programs ask of the system they run on.
#pragma once
#include <string>

// True when standard input is an interactive terminal.
bool stdin_is_terminal();

// The full path of the running program, links resolved where the system can
// tell; argument 0 when it cannot.
std::string own_program_path(const char* argv0);
