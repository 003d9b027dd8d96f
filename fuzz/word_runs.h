// Whole runs of a word-search program (pexa or trumo) inside the fuzzer's
// process: the list the input chooses in a nameless temporary file, output
// and errors to the null device through the faults the input chooses
// (faults.h), nothing read from standard input. A run must end with status
// 0 or 1.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "faults.h"
#include "run.h"
#include "temp_dir.h"

// A nameless temporary file and a path it opens by, through the process's
// descriptor, so that it goes with the process however the fuzzer ends it.
struct ListFile {
  int fd = fileno(temp_stream());
  std::string path = "/proc/self/fd/" + std::to_string(fd);

  // Makes the file hold these bytes (NUL bytes allowed) and gives its path.
  const std::string& hold(const std::string& text) const {
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
      std::abort();
    return path;
  }
};

// The path of the list a run reads: the input's list (`text`, `size`
// bytes, as many copies as chosen; the built-in one when `text` is null),
// the built-in one, or a file that cannot be read or is not there.
inline std::string list_path(Choice choice, const std::string& built_in, const char* text, std::size_t size) {
  static const ListFile built_in_file;
  static const std::string& built_in_path = built_in_file.hold(built_in);
  static const ListFile input_file;
  switch (choice.source) {
    case Source::input: return text == nullptr ? built_in_path : input_file.hold(copies_of(text, size, choice.copies));
    case Source::built_in: return built_in_path;
    case Source::unreadable: return UNREADABLE_FILE;
    case Source::missing: return MISSING_FILE;
  }
  return built_in_path;
}

// Runs the program's entry with these arguments (the first is its name) to
// its end, in `env` with standard streams of the null device.
inline void run_whole(int (*entry)(int, char**, wordgames::Env&), std::vector<std::string>& args, wordgames::Env env) {
  static const int null_in = open("/dev/null", O_RDONLY);
  static const int null_out = open("/dev/null", O_WRONLY);
  if (null_in < 0 || null_out < 0) std::abort();
  env.in = null_in;
  env.out = env.err = null_out;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int status = entry(static_cast<int>(args.size()), argv.data(), env);
  // However it ended, the run gave back every block it was given.
  if ((status != 0 && status != 1) || fake_allocator.held() != 0) std::abort();
}
