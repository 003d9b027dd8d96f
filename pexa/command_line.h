// pexa's command line and help texts.
#pragma once

#include "settings.h"
#include "writer.h"

namespace wordgames::pexa {

// Fills the settings from the arguments; a help text or an error ends the
// run instead, written to `out`.
void parse_command_line(int argc, char** argv, PexaSettings& settings, wordgames::Writer& out);

// The texts -? shows: by its selector 'x' the examples, 'w' the
// equivalents, 'v' the banner, anything else the banner and the usage.
enum class HelpText { usage, examples, equivalents, banner };
HelpText help_text_for(char selector);

// Writes the text and ends the run with status 0.
[[noreturn]] void show_help(HelpText text, wordgames::Writer& out);

}  // namespace wordgames::pexa
