// Whole runs of a word-search program (pexa or trumo) inside the fuzzer's
// process: the list in a temporary file, output to /dev/null, nothing read
// from standard input, and the end of a run caught instead of ending the
// process.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fail.h"
#include "output.h"

struct RunEnded {
  int status;
};

// Writes the built-in list (`size` bytes, NUL bytes allowed) and sets the
// process up for whole runs; returns the list's path.
inline std::string prepare_word_runs(const char* list_text, size_t size) {
  char path[] = "/tmp/wordgames-fuzz-list-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0 || write(fd, list_text, size) != static_cast<ssize_t>(size)) std::abort();
  close(fd);
  out_fd = open("/dev/null", O_WRONLY);
  if (std::freopen("/dev/null", "r", stdin) == nullptr) std::abort();
  run_exit = [](int status) { throw RunEnded{status}; };
  return path;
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
