// The suite's system services on Windows.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "platform.h"

namespace wordgames {

namespace {

// Paths on Windows are at most 32767 characters long; the buffer for the
// program's path never needs to grow past this.
constexpr size_t LONGEST_PATH = 1 << 16;

bool pipe_reader_gone(DWORD error) { return error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED; }

}  // namespace

bool holds_list(int fd) {
  // Any character device counts as a terminal: the console, and also the
  // null device or a serial port, from which the default list is then read.
  HANDLE input = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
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

int open_for_reading(const char* path) {
  // Text mode: CR LF reads as a line feed, and Ctrl+Z ends the input.
  int fd = _open(path, _O_RDONLY | _O_TEXT);
  if (fd < 0) return -1;
  struct _stat64 info;
  if (_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFDIR) != 0) {
    _close(fd);
    return -1;
  }
  return fd;
}

void close_file(int fd) { _close(fd); }

std::ptrdiff_t read_some(int fd, void* data, std::size_t length) {
  unsigned int count = length < INT_MAX ? static_cast<unsigned int>(length) : INT_MAX;
  return _read(fd, data, count);
}

std::ptrdiff_t write_some(int fd, const void* data, std::size_t length) {
  // The run-time library's write takes an unsigned int count; a longer
  // block goes out in more than one call.
  unsigned int count = length < INT_MAX ? static_cast<unsigned int>(length) : INT_MAX;
  int n = _write(fd, data, count);
  // A write to a pipe whose reader has gone fails with ERROR_NO_DATA (Wine:
  // ERROR_PIPE_NOT_CONNECTED), which the run-time library reports as
  // EINVAL; it is told as POSIX's EPIPE.
  if (n < 0 && errno == EINVAL && pipe_reader_gone(GetLastError())) errno = EPIPE;
  return n;
}

bool reader_went_away(int error) { return error == EPIPE; }

}  // namespace wordgames
