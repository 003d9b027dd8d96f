/*
 * Sends each byte of the run's output through one failure path: a short write or a failed flush
 * reaches output_failed, which reads errno to choose between ending silently and ending with a
 * message.
 */
#include "output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "fail.h"

void output_failed(Settings& s) {
  // A reader that went away (zubo file | head -1) is no error worth a word.
  if (reader_went_away(errno)) {
    end_program(1);
  }
  fail(s.err, "Error: cannot write the output.\n");
}

void put_bytes(Settings& s, const char* bytes, std::size_t count) {
  if (std::fwrite(bytes, 1, count, s.out) != count) {
    output_failed(s);
  }
}

void put_text(Settings& s, const char* text) { put_bytes(s, text, std::strlen(text)); }

void finish_output(Settings& s) {
  // Buffered bytes can still fail at the flush, and ferror also catches an error the stream
  // recorded earlier.
  if (std::fflush(s.out) != 0 || std::ferror(s.out)) {
    output_failed(s);
  }
}

void fail_on_output(Settings& s, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(s.out, format, arguments);
  va_end(arguments);
  finish_output(s);
  end_program(1);
}
