// What a run of one of the suite's programs gets from outside, and how a
// run ends before its natural end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace wordgames {

// The world a run works in: its standard streams as file descriptors, how
// its output is written to them, and where the memory comes from for what
// it holds (held lines, candidate words, input lines), and how the system
// reads text that is not UTF-8. main() hands a run the process's own; a
// test or a fuzzer its own streams, a write and an allocator that fail on
// demand, and a code page of its choice.
struct Env {
  int in = 0;
  int out = 1;
  int err = 2;
  std::ptrdiff_t (*write)(int fd, const void* data, std::size_t length) = write_some;
  void* (*allocate)(std::size_t size) = std::malloc;
  void (*release)(void* block) = std::free;
  // How a line of a list that is not UTF-8 reads: the code points of the
  // bytes 0x80 to 0xFF in the system's legacy code page (see
  // legacy_code_page()); null, as on POSIX systems, for each such byte a
  // character of its own.
  const std::uint32_t* legacy_bytes = legacy_code_page();
};

// Thrown to end a run at once with a status: after an error message, after
// a help text, or when a key ends zubo's output. Caught in one place, by
// the program's entry (run_to_end), which writes the message it carries,
// if any, and returns the status.
struct RunEnd {
  int status;
  std::string message;  // an error's message, from code that names no writer
};

[[noreturn]] inline void end_run(int status) { throw RunEnd{status, {}}; }

// Ends the run with status 1 and the message made of the parts, which the
// program's entry writes where fail(Writer&, ...) would have: the way code
// that writes nothing of its own (the word-list library) reports an error.
[[noreturn]] inline void fail(std::initializer_list<std::string_view> message) {
  RunEnd end{1, {}};
  for (std::string_view part : message) end.message += part;
  throw end;
}
[[noreturn]] inline void fail(std::string_view message) { fail({message}); }

}  // namespace wordgames
