// What a run of one of the suite's programs gets from outside, and how a
// run ends before its natural end.
#pragma once
#include <cstddef>
#include <cstdlib>

namespace wordgames {

// The world a run works in: its standard streams as file descriptors, and
// where the memory comes from for what it holds (held lines, candidate
// words, input lines). main() hands a run the process's own; a test or a
// fuzzer its own streams, and an allocator that fails on demand.
struct Env {
  int in = 0;
  int out = 1;
  int err = 2;
  void* (*allocate)(std::size_t size) = std::malloc;
  void (*release)(void* block) = std::free;
};

// Thrown to end a run at once with a status: after an error message, after
// a help text, or when a key ends zubo's output. Caught in one place, by
// the program's entry, which returns the status.
struct RunEnd {
  int status;
};

[[noreturn]] inline void end_run(int status) { throw RunEnd{status}; }

}  // namespace wordgames
