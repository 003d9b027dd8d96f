/*
 * Gathers output in one static buffer and hands it to write_some when the room runs out or a flush
 * is asked for. Strings and formatted text go through out_bytes, while single characters are
 * stored directly. Order is kept because buffered bytes go out before a large block that skips the
 * buffer.
 */
#include "output.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "fail.h"
#include "platform/platform.h"

const char* program_name = "pexa";
int out_fd = 1;

namespace {

constexpr size_t OUT_BUFFER_SIZE = 1 << 16;
char out_buffer[OUT_BUFFER_SIZE];  // bytes not yet written
size_t out_used;                   // how many of them

[[noreturn]] void write_failed(int error) {
  // Emptied before end_run, so a flush on the way out would find nothing to send again.
  out_used = 0;
  if (error != EPIPE) {
    // Standard error is unbuffered: one call, and nothing more to check.
    char message[200];
    int n = std::snprintf(message, sizeof message, "%s: write error: %s\n", program_name, std::strerror(error));
    if (n > 0 && write_some(2, message, static_cast<size_t>(n)) < 0) {
      // Nowhere left to report to.
    }
  }
  end_run(1);
}

void write_all(const char* data, size_t length) {
  while (length > 0) {
    std::ptrdiff_t n = write_some(out_fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      write_failed(errno);
    }
    // A write may take only part of the block; the loop goes on with the rest.
    data += n;
    length -= static_cast<size_t>(n);
  }
}

}  // namespace

void out_flush() {
  size_t length = out_used;
  out_used = 0;
  write_all(out_buffer, length);
}

void out_discard() { out_used = 0; }

void out_bytes(const char* text, size_t length) {
  // Compared with the room left, since adding length to out_used could overflow. With 65000 bytes
  // held, 600 more exceed the 536 free and force a flush.
  if (length > OUT_BUFFER_SIZE - out_used) {
    out_flush();
    if (length >= OUT_BUFFER_SIZE) {
      write_all(text, length);
      return;
    }
  }
  std::memcpy(out_buffer + out_used, text, length);
  out_used += length;
}

void out_str(const char* text) { out_bytes(text, std::strlen(text)); }

void out_char(char c) {
  if (out_used == OUT_BUFFER_SIZE) out_flush();
  out_buffer[out_used++] = c;
}

void out_printf(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the full length wanted, even when it cut the text: 600 becomes the 511
  // characters held.
  out_bytes(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}
