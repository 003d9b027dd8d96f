#include "fail.h"

#include <cstdlib>

#include "output.h"

void (*run_exit)(int status) = std::exit;

void end_run(int status) {
  static bool ending;  // a write failure while flushing must not recurse
  if (!ending) {
    ending = true;
    out_flush();
  }
  ending = false;
  run_exit(status);
  std::abort();  // run_exit must not return
}

void fail(const char* message) {
  out_str(message);
  end_run(1);
}
