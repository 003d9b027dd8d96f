// Whole runs of a word-search program (pexa or trumo) inside the fuzzer's
// process: the list in a nameless temporary file, output to /dev/null,
// nothing read from standard input, and the end of a run caught instead of
// ending the process.
#pragma once
#include <fcntl.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fail.h"
#include "output.h"
#include "temp_dir.h"

struct RunEnded {
  int status;
};

// Writes the built-in list (`size` bytes, NUL bytes allowed) and sets the
// process up for whole runs; returns a path the list opens by. The file has
// no name in any folder, so that it goes with the process, however the
// fuzzer ends it; the runs open it anew through the process's descriptor.
inline std::string prepare_word_runs(const char* list_text, size_t size) {
  std::FILE* list = temp_stream();
  if (std::fwrite(list_text, 1, size, list) != size || std::fflush(list) != 0) std::abort();
  out_fd = open("/dev/null", O_WRONLY);
  if (std::freopen("/dev/null", "r", stdin) == nullptr) std::abort();
  run_exit = [](int status) { throw RunEnded{status}; };
  return "/proc/self/fd/" + std::to_string(fileno(list));
}

// Runs the program's main with these arguments (the first is its name) to
// its end, and drops what it left unwritten.
inline void run_whole(void (*program_main)(int, char**), std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  try {
    program_main(static_cast<int>(args.size()), argv.data());
  } catch (const RunEnded&) {
  }
  out_discard();
}
