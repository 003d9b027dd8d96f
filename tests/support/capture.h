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

// Arguments as a program's entry gets them: argument 0, the others, null.
struct CommandLine {
  CommandLine(const std::string& program, const std::vector<std::string>& arguments);
  int argc() const { return static_cast<int>(texts.size()); }
  char** argv() { return pointers.data(); }

  std::vector<std::string> texts;
  std::vector<char*> pointers;  // to texts, then null
};

// A program's entry: pexa_main, trumo_main, or zubo_main with its console.
using Entry = std::function<int(int argc, char** argv, wordgames::Env& env)>;

// Runs the entry with these arguments (argument 0 first) in `env`, whose
// standard output and error are replaced by temporary files and whose
// standard input is the null device.
Captured run_entry(const Entry& entry, std::vector<std::string> args, wordgames::Env env = {});

// Runs the entry with "-f LIST" and then `args`, where LIST is a temporary
// file holding `list`; argument 0 is `program`.
Captured run_entry_on_list(const Entry& entry, const char* program, const std::string& list,
                           std::vector<std::string> args, wordgames::Env env = {});

// Runs `body` with env's standard output and error on temporary files and
// `out` writing to the first, as a run's writer does; the end of the run
// comes back as the status, which stays -1 when the body returns.
Captured capture_run(const std::function<void(wordgames::Writer& out, const wordgames::Env& env)>& body,
                     wordgames::Env env = {});

// The same for a body that needs only the writer.
Captured capture_run(const std::function<void(wordgames::Writer& out)>& body);
