/*
 * Passes a run's output on until the byte budget in the global fake_output is spent, then fails
 * each non-empty write.
 */
#include "fake_output.h"

FakeOutput fake_output;

namespace {

std::ptrdiff_t fake_write(int fd, const void* data, std::size_t length) {
  FakeOutput& f = fake_output;
  std::size_t room = f.allowed - f.written;
  if (room == 0 && length > 0) {
    ++f.failed;
    errno = f.error;
    return -1;
  }
  // With 10 allowed and 8 written, a write of 5 is cut to 2.
  std::ptrdiff_t n = wordgames::write_some(fd, data, length < room ? length : room);
  if (n > 0) f.written += static_cast<std::size_t>(n);
  return n;
}

}  // namespace

wordgames::Env failing_output(std::size_t allowed, int error, wordgames::Env env) {
  fake_output = {};
  fake_output.allowed = allowed;
  fake_output.error = error;
  env.write = fake_write;
  return env;
}
