// trumo's command line and help texts.
#pragma once

#include "settings.h"
#include "writer.h"

namespace wordgames::trumo {

// Fills the settings from the arguments; a help text or an error ends the
// run instead, written to `out`.
void parse_command_line(int argc, char** argv, TrumoSettings& settings, wordgames::Writer& out);

// The banner and the usage text, or the banner alone.
enum class HelpText { usage, banner };

// Writes the text and ends the run with status 0.
[[noreturn]] void show_help(HelpText text, wordgames::Writer& out);

}  // namespace wordgames::trumo
