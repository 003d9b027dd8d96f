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

// The message of a run that memory ran out for, however it ran out.
inline constexpr std::string_view OUT_OF_MEMORY = "Error: out of memory.\n";

// Memory kept back so that a run can end when it has used up all it can
// get: throwing its end, and the message that end carries, take memory
// from the heap. The program's entry (run_to_end) takes the reserve before
// the run begins; the ways to end a run below give it back just before
// they throw, and so does an operator new that finds no memory, which then
// throws std::bad_alloc, and the entry ends the run with OUT_OF_MEMORY.
class RunReserve {
 public:
  static constexpr std::size_t SIZE = 64 << 10;
  RunReserve();  // takes the reserve, unless a run around this one holds it
  ~RunReserve();
  RunReserve(const RunReserve&) = delete;
  RunReserve& operator=(const RunReserve&) = delete;
  // Whether a reserve is held: without it a run must not begin.
  bool held() const;

 private:
  bool owner_ = false;
  void (*previous_handler_)() = nullptr;
};

// Gives the reserve back to the heap, if it is held: the next allocations,
// those of the run's end, find it there.
void release_reserve();

[[noreturn]] inline void end_run(int status) {
  release_reserve();
  throw RunEnd{status, {}};
}

// Ends the run with status 1 and the message made of the parts, which the
// program's entry writes where fail(Writer&, ...) would have: the way code
// that writes nothing of its own (the word-list library) reports an error.
[[noreturn]] inline void fail(std::initializer_list<std::string_view> message) {
  release_reserve();
  RunEnd end{1, {}};
  std::size_t length = 0;
  for (std::string_view part : message) length += part.size();
  end.message.reserve(length);
  for (std::string_view part : message) end.message += part;
  throw end;
}
[[noreturn]] inline void fail(std::string_view message) { fail({message}); }

}  // namespace wordgames
