// The one way a run of pexa or trumo ends.
#pragma once

// Writes the message (a full line, "Error: ..." and its line feed) to
// standard output after everything printed so far, and ends the run with
// status 1.
[[noreturn]] void fail(const char* message);

// Flushes standard output and ends the run with the given status.
[[noreturn]] void end_run(int status);

// What ends the process; a test or a fuzzer may put its own in place, which
// must not return normally (it may throw).
extern void (*run_exit)(int status);
