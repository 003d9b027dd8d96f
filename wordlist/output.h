// Buffered standard output whose every write is checked.
#pragma once
#include <cstddef>

extern const char* program_name;  // named in messages on standard error
extern int out_fd;                // where the output goes; 1 but in tests

void out_bytes(const char* text, size_t length);
void out_str(const char* text);
void out_char(char c);
void out_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes what is buffered. A write that fails ends the run with a message
// on standard error and status 1; a reader that went away ends it quietly.
void out_flush();

// Drops what is buffered without writing it (a test starting a new run).
void out_discard();
