// Buffered output to a file descriptor, every write checked.
#pragma once
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>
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

// Writes through a buffer of its own, taken from the heap, so that a run's
// frames stay small and its stack never has to grow when memory is short.
// A write that fails ends the run with
// status 1: with "Error: unable to write the output: <reason>." on the
// error descriptor, or quietly when the reader has gone away (a closed
// pipe, with SIGPIPE ignored or absent). Nothing is written after a
// failure.
class Writer {
 public:
  static constexpr std::size_t BUFFER_SIZE = 1 << 16;
  using WriteFn = std::ptrdiff_t (*)(int fd, const void* data, std::size_t length);
  // Writes to `fd` by `write` (the system's call, or a run's stand-in), and
  // reports a failure on `err_fd`.
  Writer(int fd, int err_fd, WriteFn write = write_some);
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void bytes(const char* data, std::size_t length);
  void text(std::string_view s) { bytes(s.data(), s.size()); }
  void put(char c) {
    if (used_ == size_) {
      bytes(&c, 1);  // through the checks, also without a buffer
      return;
    }
    buffer_[used_++] = c;
  }
  // Writes the bytes and a line feed. Reads 32 bytes from `data` whatever
  // `length` is: the caller has that many readable there (as a scan block
  // has, with its padding).
  void line(const char* data, std::size_t length) {
    if (length < 32 && size_ - used_ > 32) {
      // Short lines, the most of them, in one fixed-size copy.
      std::memcpy(buffer_ + used_, data, 32);
      used_ += length;
      buffer_[used_++] = '\n';
      return;
    }
    bytes(data, length);
    put('\n');
  }
  // Room for `length` bytes, at most BUFFER_SIZE, right after what is
  // buffered, for the caller to fill and then hand over with took(length):
  // for output made in place. Only in a run, whose writer has its buffer.
  char* room(std::size_t length) {
    if (length > size_ - used_) make_room();
    return buffer_ + used_;
  }
  void took(std::size_t length) { used_ += length; }
  // Writes what is buffered.
  void flush();
  // Whether the buffer could be had: without it, a run does not begin, and
  // the writer writes its message unbuffered.
  bool buffered() const { return size_ != 0; }
  // Writes a message made of the parts, after the results buffered, so
  // that they come first wherever both streams go. On standard error
  // (unless `windows` says otherwise on Windows) it is written at once, in
  // one write where it fits the buffer, as well as it can: a message has
  // nowhere further to be reported.
  void message(std::initializer_list<std::string_view> parts, WindowsStream windows);
  bool failed() const { return failed_; }
  // Calls hook(context, fd) before each write to the output or the error
  // descriptor: a line drawn on a terminal in the meantime (trumo's
  // progress) is wiped before anything else comes there. nullptr: none.
  void before_writing(void (*hook)(void* context, int fd), void* context) {
    hook_ = hook;
    hook_context_ = context;
  }

 private:
  void make_room();
  void write_all(const char* data, std::size_t length);
  [[noreturn]] void write_failed(int error);

  int fd_;
  int err_fd_;
  WriteFn write_;
  void about_to_write(int fd) {
    if (hook_ != nullptr) hook_(hook_context_, fd);
  }

  bool failed_ = false;
  void (*hook_)(void* context, int fd) = nullptr;
  void* hook_context_ = nullptr;
  std::size_t used_ = 0;
  char* buffer_;      // BUFFER_SIZE bytes from the heap, or null
  std::size_t size_;  // BUFFER_SIZE, or 0 without a buffer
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
// write that fails makes the status 1. Memory that runs out for operator
// new ends the run with OUT_OF_MEMORY and status 1; a run whose writer has
// no buffer, or that cannot take its reserve (see RunReserve), does not
// begin: it ends so at once.
template <class Body>
int run_to_end(Writer& out, Body&& body);

}  // namespace wordgames

#include "run.h"

namespace wordgames {

template <class Body>
int run_to_end(Writer& out, Body&& body) {
  int status = 1;
  std::string carried;
  std::string_view message = OUT_OF_MEMORY;
  RunReserve reserve;
  if (out.buffered() && reserve.held()) {
    try {
      status = body();
      message = {};
    } catch (RunEnd& end) {
      status = end.status;
      carried = std::move(end.message);
      message = carried;
    } catch (const std::bad_alloc&) {
      status = 1;
    }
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
