// pexa's command line and help texts.
#pragma once

#include "settings.h"

// Fills the settings from the arguments and returns the position of the
// pattern argument (0 when there is none); a help text or an error ends the
// run instead.
int parse_command_line(int argc, char** argv, PexaSettings& settings);

// Writes the text the selector picks ('x' examples, 'w' equivalents, 'v'
// the banner, anything else the banner and usage) and ends the run, status 0.
[[noreturn]] void show_help(char selector);
