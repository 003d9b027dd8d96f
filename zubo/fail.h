// Ending the run, normally or on an error.
#pragma once

#include <cstdio>

// The function that ends the process; std::exit unless a test or a fuzzer
// puts its own in place (one that throws or jumps away).
extern void (*end_run)(int status);

// Ends the run with this status through end_run.
[[noreturn]] void end_program(int status);

// Writes the message, formatted as by printf, to the stream and ends the
// run with status 1.
[[noreturn]] void fail(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
