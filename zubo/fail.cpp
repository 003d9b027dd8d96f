/*
 * Ends the run through a replaceable function; fail flushes its stream first, since a replacement
 * may throw past any later flush.
 */
#include "fail.h"

#include <cstdarg>
#include <cstdlib>

void (*end_run)(int status) = std::exit;

void end_program(int status) {
  end_run(status);
  std::abort();  // end_run must not return
}

void fail(std::FILE* stream, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stream, format, arguments);
  va_end(arguments);
  std::fflush(stream);
  end_program(1);
}
