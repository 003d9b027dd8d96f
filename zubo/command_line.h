// The command line of zubo.
#pragma once

#include "settings.h"
#include "writer.h"

namespace wordgames::zubo {

// Gives the settings of the arguments (argv[0] is the program's name), or
// writes a message or the help to `out` and ends the run.
Settings parse_arguments(int argc, char** argv, wordgames::Writer& out);

// What show_help writes after the banner.
enum class HelpText { usage, version };

// Writes the banner and, for HelpText::usage, the usage text to `out`;
// ends the run with status 0.
[[noreturn]] void show_help(wordgames::Writer& out, HelpText text);

// Reads a decimal integer: leading white space, an optional sign, digits up
// to the first other character; no digits give 0. A number beyond an int is
// clamped to INT_MIN or INT_MAX.
int read_decimal(const char* text);

}  // namespace wordgames::zubo
