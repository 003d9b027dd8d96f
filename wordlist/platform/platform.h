// What the word-search programs ask of the system they run on.
#pragma once
#include <cstddef>
#include <string>

// True when standard input holds a list that was redirected to the program:
// on POSIX systems a regular file, a pipe or a socket; a terminal, the null
// device or any other character device, and a standard input that is closed
// or cannot be examined, do not (cron jobs, scripts, editors' filters and
// nohup then get the default list). On Windows anything but a character
// device.
bool stdin_is_list();

// The full path of the running program, links resolved where the system can
// tell; argument 0 when it cannot.
std::string own_program_path(const char* argv0);

// Writes up to `length` bytes to the file descriptor, as the system's write
// call does: the number written, or -1 with errno set.
std::ptrdiff_t write_some(int fd, const char* data, size_t length);

// Whether the argument begins an option group: "-" everywhere, and "/" too
// on Windows. On other systems "/" begins every absolute path, so such an
// argument is an ordinary one (a pattern, letters or a file).
inline bool begins_option_group(const char* arg) {
#ifdef _WIN32
  return arg[0] == '-' || arg[0] == '/';
#else
  return arg[0] == '-';
#endif
}
