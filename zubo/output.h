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

// Writes the message, formatted as by printf, to `out` and ends the run with
// status 1; a message that cannot be written is reported as the output's
// failure.
[[noreturn]] void fail_on_output(Settings& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
