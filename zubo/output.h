// Checked writes to the run's output stream.
#pragma once

#include <cstddef>

#include "settings.h"

// Each of these ends the run with status 1 when the output cannot be
// written: quietly for a closed pipe, else with a message on `err`.
void put_bytes(Settings& s, const char* bytes, std::size_t count);
void put_text(Settings& s, const char* text);
void finish_output(Settings& s);  // flushes `out`; call before ending the run
[[noreturn]] void output_failed(Settings& s);
