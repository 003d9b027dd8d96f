// Buffered output to a file descriptor, every write checked.
#pragma once
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace wordgames {

// Where a message goes in the Windows build: among the results on standard
// output for a message that ends a run, on standard error for zubo's
// warning and its errors of reading. Elsewhere every message goes to
// standard error.
enum class WindowsStream { output, error };

// Writes through a buffer of its own. A write that fails ends the run with
// status 1: with "<program>: write error: <reason>" on the error
// descriptor, or quietly when the reader has gone away (a closed pipe, with
// SIGPIPE ignored or absent). Nothing is written after a failure.
class Writer {
 public:
  using WriteFn = std::ptrdiff_t (*)(int fd, const void* data, std::size_t length);
  // Writes to `fd` by `write` (the system's call, or a run's stand-in), and
  // reports a failure on `err_fd`.
  Writer(int fd, int err_fd, const char* program, WriteFn write = write_some)
      : fd_(fd), err_fd_(err_fd), program_(program), write_(write) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void bytes(const char* data, std::size_t length);
  void text(std::string_view s) { bytes(s.data(), s.size()); }
  void put(char c) {
    if (used_ == sizeof buffer_) flush();
    buffer_[used_++] = c;
  }
  // Writes the bytes and a line feed. Reads 32 bytes from `data` whatever
  // `length` is: the caller has that many readable there (as a scan block
  // has, with its padding).
  void line(const char* data, std::size_t length) {
    if (length < 32 && sizeof buffer_ - used_ > 32) {
      // Short lines, the most of them, in one fixed-size copy.
      std::memcpy(buffer_ + used_, data, 32);
      used_ += length;
      buffer_[used_++] = '\n';
      return;
    }
    bytes(data, length);
    put('\n');
  }
  // Writes what is buffered.
  void flush();
  // Writes a message made of the parts, after the results buffered, so
  // that they come first wherever both streams go. On standard error
  // (unless `windows` says otherwise on Windows) it is written at once, in
  // one write where it fits the buffer, as well as it can: a message has
  // nowhere further to be reported.
  void message(std::initializer_list<std::string_view> parts, WindowsStream windows);
  bool failed() const { return failed_; }

 private:
  void write_all(const char* data, std::size_t length);
  [[noreturn]] void write_failed(int error);

  int fd_;
  int err_fd_;
  const char* program_;
  WriteFn write_;
  bool failed_ = false;
  std::size_t used_ = 0;
  char buffer_[1 << 16];
};

// Writes a message to a descriptor at once, as well as it can: for messages
// on standard error, which have nowhere further to be reported.
void write_message(int fd, std::string_view message);

// Writes the message made of the parts (see Writer::message) and ends the
// run with status 1: the one way an error ends a run.
[[noreturn]] void fail(Writer& to, std::initializer_list<std::string_view> message);
[[noreturn]] inline void fail(Writer& to, std::string_view message) { fail(to, {message}); }

// Runs `body`, which returns a status or throws RunEnd, then writes what
// `out` holds and the message the end carries (see Writer::message); a
// write that fails makes the status 1.
template <class Body>
int run_to_end(Writer& out, Body&& body);

}  // namespace wordgames

#include "run.h"

namespace wordgames {

template <class Body>
int run_to_end(Writer& out, Body&& body) {
  int status;
  std::string message;
  try {
    status = body();
  } catch (RunEnd& end) {
    status = end.status;
    message = std::move(end.message);
  }
  try {
    if (!message.empty()) out.message({message}, WindowsStream::output);
    out.flush();
  } catch (const RunEnd& end) {
    status = end.status;
  }
  return status;
}

}  // namespace wordgames
