// trumo's command line and help texts.
#pragma once

#include "settings.h"

// Fills the settings from the arguments and returns the position of the
// letters argument (0 when there is none); a help text or an error ends the
// run instead.
int parse_command_line(int argc, char** argv, TrumoSettings& settings);

// Writes the banner and, unless version_only, the usage text; ends the run
// with status 0.
[[noreturn]] void show_help(bool version_only);
