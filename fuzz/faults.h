// The faults a fuzz target's input chooses for a whole run: its first
// FAULT_BYTES bytes, the same in every target, before what the target reads
// for itself.
//   byte 0     bits 0-6, the scan loop of the word lists (scan_choice.h): 0
//              the best the processor has, any other value one of those it
//              has; bit 7, a legacy code page (Windows-1252), in which a
//              line of a list that is not UTF-8 is read, as the Windows
//              build reads it in the ANSI code page
//   byte 1     bits 0-1, how the output fails: 0 never (but after 4 MiB,
//              as when its reader has gone away, so that no run writes for
//              long), 1 as on a full disk, 2 as when its reader has gone
//              away, 3 as a closed descriptor;
//              bits 2-3, what is read: 0 the list (zubo: the input) the
//              fuzzer's bytes hold, 1 the target's built-in list, 2 a file
//              that cannot be read, 3 a file that is not there; bits 4-7,
//              n: the fuzzer's list (pexa) or input (zubo) is read 2^n times
//              over, up to 256 KiB, so that a short input can make more
//              output than the writer's buffer holds
//   bytes 2-3  the bytes of output that are written before it fails, the
//              low byte first
//   byte 4     0: memory never runs out; else its low 7 bits are the
//              allocations that are given memory, after which the allocator
//              fails: for one allocation when bit 7 is set (the run's retry
//              is then given memory), for good when it is clear
// The write and the allocator are those of the tests (fake_output.h and
// fake_allocator.h), so that each run starts them afresh.
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

#include "code_page.h"
#include "fake_allocator.h"
#include "fake_output.h"
#include "run.h"
#include "scan_choice.h"

constexpr std::size_t FAULT_BYTES = 5;

// What a run reads its words or lines from.
enum class Source { input, built_in, unreadable, missing };

struct Choice {
  Source source;
  int copies;  // of the fuzzer's list or input, at least 1
};

constexpr std::size_t MAX_COPIES_SIZE = 256 << 10;
constexpr std::size_t OUTPUT_LIMIT = 4 << 20;  // when output is not to fail

// The fuzzer's bytes, `copies` times over but within MAX_COPIES_SIZE
// (at least once).
inline std::string copies_of(const char* text, std::size_t size, int copies) {
  std::string all(text, size);
  for (int i = 1; i < copies && all.size() + size <= MAX_COPIES_SIZE; ++i) all.append(text, size);
  return all;
}

// Files for the sources that are no fuzzer's bytes: one whose reads fail
// (a read at its start is one of unmapped memory) and one that is not there.
constexpr const char* UNREADABLE_FILE = "/proc/self/mem";
constexpr const char* MISSING_FILE = "/nonexistent/fuzz.lst";

// Sets the faults of `data` (FAULT_BYTES of them) on `env` and the scan,
// and returns what the run is to read.
inline Choice choose_faults(const std::uint8_t* data, wordgames::Env& env) {
  choose_scan(data[0] & 127);
  env.legacy_bytes = (data[0] & 128) != 0 ? windows_1252() : nullptr;
  static const int errors[] = {0, ENOSPC, EPIPE, EBADF};
  const int error = errors[data[1] & 3];
  const std::size_t written = static_cast<std::size_t>(data[2] | data[3] << 8);
  const int memory = data[4];
  const wordgames::Env memory_env =
      failing_memory(memory == 0 ? FakeAllocator::ALWAYS : memory & 127, memory & 128 ? 1 : FakeAllocator::ALWAYS);
  env.allocate = memory_env.allocate;
  env.release = memory_env.release;
  env = failing_output(error == 0 ? OUTPUT_LIMIT : written, error == 0 ? EPIPE : error, env);
  return Choice{static_cast<Source>(data[1] >> 2 & 3), 1 << (data[1] >> 4)};
}
