// Runs a piece of a word-search program in the test's own process, catching
// the end of the run and what it wrote to standard output.
#pragma once
#include <functional>
#include <string>

struct Captured {
  int status = -1;  // status the run ended with; -1 when it returned
  std::string out;  // what it wrote to standard output
};

Captured capture_run(const std::function<void()>& body);
