// The word-search programs' system services on Windows.
#include <windows.h>
#include <io.h>

#include <cerrno>
#include <climits>

#include "platform.h"

namespace {

// Paths on Windows are at most 32767 characters long; the buffer for the
// program's path never needs to grow past this.
constexpr size_t LONGEST_PATH = 1 << 16;

bool reader_gone(DWORD error) { return error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED; }

}  // namespace

bool stdin_is_list() {
  // Any character device counts as a terminal: the console, and also the
  // null device or a serial port, from which the default list is then read.
  HANDLE input = reinterpret_cast<HANDLE>(_get_osfhandle(0));
  return !(input != INVALID_HANDLE_VALUE && GetFileType(input) == FILE_TYPE_CHAR);
}

std::string own_program_path(const char* argv0) {
  // The system names the executable file of the running process. A name
  // that fills the buffer may have been cut short: ask again with more room.
  std::string path(512, '\0');
  while (path.size() <= LONGEST_PATH) {
    DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) break;
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
  return argv0 != nullptr ? argv0 : "";
}

std::ptrdiff_t write_some(int fd, const char* data, size_t length) {
  // The run-time library's write takes an unsigned int count; a longer
  // block goes out in more than one call.
  unsigned int count = length < INT_MAX ? static_cast<unsigned int>(length) : INT_MAX;
  int n = _write(fd, data, count);
  // A write to a pipe whose reader has gone fails with ERROR_NO_DATA (Wine:
  // ERROR_PIPE_NOT_CONNECTED), which the run-time library reports as
  // EINVAL; the output knows a reader that went away by POSIX's EPIPE.
  if (n < 0 && errno == EINVAL && reader_gone(GetLastError())) errno = EPIPE;
  return n;
}
