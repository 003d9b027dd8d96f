/*
 * Gathers output in one heap buffer and passes it to the write function when the next piece does
 * not fit or a flush is asked for. A piece as long as the buffer skips it, but only after the held
 * bytes have gone out, so order is kept. Messages for the error descriptor borrow the same buffer,
 * which is why results are flushed first. A failed write sets a flag that turns later output calls
 * into no-ops, then ends the run.
 */
#include "writer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace wordgames {

Writer::Writer(int fd, int err_fd, WriteFn write) : fd_(fd), err_fd_(err_fd), write_(write) {
  buffer_ = static_cast<char*>(std::malloc(BUFFER_SIZE));
  // A size of 0 stands for a missing buffer: any non-empty piece then fails the room tests and is
  // written directly, never copied to null.
  size_ = buffer_ != nullptr ? BUFFER_SIZE : 0;
}

Writer::~Writer() { std::free(buffer_); }

void Writer::write_failed(int error) {
  // Set before the run ends, because run_to_end flushes once more after catching the end and must
  // not write again.
  failed_ = true;
  used_ = 0;
  if (!reader_went_away(error)) {
    about_to_write(err_fd_);
    char message[200];
    int n = std::snprintf(message, sizeof message, "Error: unable to write the output: %s.\n", std::strerror(error));
    if (n > 0) write_message(err_fd_, std::string_view(message, static_cast<std::size_t>(n)));
  }
  end_run(1);
}

void Writer::write_all(const char* data, std::size_t length) {
  if (length > 0) about_to_write(fd_);
  while (length > 0) {
    std::ptrdiff_t n = write_(fd_, data, length);
    if (n < 0) {
      // An interrupted call took nothing, so the same bytes are tried again.
      if (errno == EINTR) continue;
      write_failed(errno);
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void Writer::flush() {
  if (failed_) return;
  std::size_t length = used_;
  used_ = 0;
  write_all(buffer_, length);
}

void Writer::bytes(const char* data, std::size_t length) {
  if (failed_) return;
  // Subtracting cannot wrap, since used_ never exceeds size_. With 50000 bytes held, 15536 are
  // free, so another 50000 flush the first and are then buffered.
  if (length > size_ - used_) {
    flush();
    if (length >= size_) {
      write_all(data, length);
      return;
    }
  }
  std::memcpy(buffer_ + used_, data, length);
  used_ += length;
}

void Writer::make_room() {
  if (failed_) {
    used_ = 0;  // nothing more is written: the room is only scratch
    return;
  }
  flush();
}

void write_message(int fd, std::string_view message) {
  while (!message.empty()) {
    std::ptrdiff_t n = write_some(fd, message.data(), message.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere left to report to
    message.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Writer::message(std::initializer_list<std::string_view> parts, WindowsStream windows) {
  if (MESSAGES_AMONG_RESULTS && windows == WindowsStream::output) {
    for (std::string_view part : parts) text(part);
    return;
  }
  flush();
  about_to_write(err_fd_);
  // Gathered in the buffer, now empty; a part longer than it goes alone.
  for (std::string_view part : parts) {
    // After an 8-byte part, one of 100000 bytes sends those 8 first, then goes out alone, which
    // keeps the parts in order.
    if (part.size() > size_ - used_) {
      write_message(err_fd_, std::string_view(buffer_, used_));
      used_ = 0;
    }
    if (part.size() >= size_) {
      write_message(err_fd_, part);
      continue;
    }
    std::memcpy(buffer_ + used_, part.data(), part.size());
    used_ += part.size();
  }
  write_message(err_fd_, std::string_view(buffer_, used_));
  used_ = 0;
}

void fail(Writer& to, std::initializer_list<std::string_view> message) {
  // This comes first because end_run does not return; text left in the buffer is written by
  // run_to_end's last flush.
  to.message(message, WindowsStream::output);
  end_run(1);
}

}  // namespace wordgames
