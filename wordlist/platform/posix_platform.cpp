/*
 * Answers the programs' system questions with POSIX calls, and finds the executable through
 * Linux's /proc before falling back on argument 0.
 */
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform.h"

bool stdin_is_list() {
  struct stat info;
  if (fstat(0, &info) != 0) return false;
  return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

std::ptrdiff_t write_some(int fd, const char* data, size_t length) { return write(fd, data, length); }

std::string own_program_path(const char* argv0) {
  // The kernel names the executable itself, with every link resolved.
  std::string path(PATH_MAX, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) break;
    // readlink cuts a long path silently and adds no terminator, so only a result shorter than the
    // buffer is known to be whole.
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
  if (argv0 == nullptr) return std::string();
  // Given a null buffer, realpath allocates the result, which must be freed here.
  if (char* real = realpath(argv0, nullptr)) {
    std::string resolved(real);
    std::free(real);
    return resolved;
  }
  return argv0;
}
