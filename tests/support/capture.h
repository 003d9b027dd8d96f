// Whole runs of a program, or a piece of one, in the test's own process:
// its output and errors go to temporary files read back afterwards.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "run.h"
#include "writer.h"

struct Captured {
  int status = -1;  // status the run ended with; -1 when the piece returned
  std::string out;  // what it wrote to standard output
  std::string err;  // what it wrote to standard error
};

// A program's entry: pexa_main, trumo_main.
using Entry = int (*)(int argc, char** argv, wordgames::Env& env);

// Runs the entry with these arguments (argument 0 first) in `env`, whose
// standard output and error are replaced by temporary files and whose
// standard input is the null device.
Captured run_entry(Entry entry, std::vector<std::string> args, wordgames::Env env = {});

// Runs the entry with "-f LIST" and then `args`, where LIST is a temporary
// file holding `list`; argument 0 is `program`.
Captured run_entry_on_list(Entry entry, const char* program, const std::string& list, std::vector<std::string> args,
                           wordgames::Env env = {});

// Runs `body` with a writer on a temporary file, catching the end of the run
// (which a returning body does not give: its status stays -1).
Captured capture_run(const std::function<void(wordgames::Writer&)>& body);
