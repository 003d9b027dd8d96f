// The command line of zubo.
#pragma once

#include "settings.h"

// Fills the settings from the arguments (argv[0] is the program's name), or
// writes a message or the help and ends the run.
void parse_arguments(Settings& s, int argc, char** argv);

// Writes the banner and, unless version_only, the usage text to `out`; ends
// the run with status 0.
[[noreturn]] void show_help(Settings& s, bool version_only);

// Reads a decimal integer: leading white space, an optional sign, digits up
// to the first other character; no digits give 0. A number beyond an int is
// clamped to INT_MIN or INT_MAX.
int read_decimal(const char* text);
