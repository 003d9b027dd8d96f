// Whole runs of a word-search program (pexa or trumo) inside the fuzzer's
// process: the list in a nameless temporary file, output and errors to the
// null device, nothing read from standard input. A run returns its status.
#pragma once
#include <fcntl.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "run.h"
#include "temp_dir.h"

// Writes the built-in list (`size` bytes, NUL bytes allowed) and returns a
// path the list opens by. The file has no name in any folder, so that it
// goes with the process, however the fuzzer ends it; the runs open it anew
// through the process's descriptor.
inline std::string prepare_word_runs(const char* list_text, size_t size) {
  std::FILE* list = temp_stream();
  if (std::fwrite(list_text, 1, size, list) != size || std::fflush(list) != 0) std::abort();
  return "/proc/self/fd/" + std::to_string(fileno(list));
}

// Runs the program's entry with these arguments (the first is its name) to
// its end.
inline void run_whole(int (*entry)(int, char**, wordgames::Env&), std::vector<std::string>& args) {
  static const int null_in = open("/dev/null", O_RDONLY);
  static const int null_out = open("/dev/null", O_WRONLY);
  if (null_in < 0 || null_out < 0) std::abort();
  wordgames::Env env;
  env.in = null_in;
  env.out = env.err = null_out;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int status = entry(static_cast<int>(args.size()), argv.data(), env);
  if (status != 0 && status != 1) std::abort();
}
