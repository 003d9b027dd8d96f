/*
 * Answers the suite's platform questions with POSIX calls: which descriptors can supply a word
 * list, where the program lies, and how files are opened, read and written. Failures come back as
 * -1, false or an empty string, not as exceptions. The last part clears a partly drawn terminal
 * line when a signal ends the program; the wipe function and its handler share file-level
 * variables for this.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform.h"

namespace wordgames {

// False for a terminal, a null device or a folder, and when fstat fails, as on a closed
// descriptor.
bool holds_list(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) return false;
  return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

const std::uint32_t* legacy_code_page() { return nullptr; }

std::string own_program_path(const char* argv0) {
  // The kernel names the executable itself, with every link resolved.
  std::string path(PATH_MAX, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) break;
    // readlink cuts a long name silently and adds no terminator, so a result that fills the buffer
    // may be incomplete: only a shorter one is accepted.
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
  if (argv0 == nullptr) return std::string();
  if (char* real = realpath(argv0, nullptr)) {
    std::string resolved(real);
    std::free(real);
    return resolved;
  }
  return argv0;
}

int open_for_reading(const char* path) {
  int fd;
  do {
    fd = open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // A folder opens, but cannot be read as a list.
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

void close_file(int fd) { close(fd); }

std::ptrdiff_t read_some(int fd, void* data, std::size_t length) { return read(fd, data, length); }

// May take fewer bytes than length; on -1, errno holds what reader_went_away tests.
std::ptrdiff_t write_some(int fd, const void* data, std::size_t length) { return write(fd, data, length); }

bool reader_went_away(int error) { return error == EPIPE; }

bool is_terminal(int fd) { return isatty(fd) == 1; }

namespace {

// What the handler wipes: set before it is installed, and read only by it.
volatile sig_atomic_t wipe_fd = -1;
volatile sig_atomic_t wipe_columns = 0;
constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};
bool handled[3];  // which of them the handler was given

void wipe_and_end(int signal_number) {
  static const char spaces[] = "                                                                ";
  int columns = wipe_columns;
  if (columns > 0) {
    (void)!write(wipe_fd, "\r", 1);
    for (; columns > 0; columns -= static_cast<int>(sizeof spaces - 1)) {
      size_t n = columns < static_cast<int>(sizeof spaces - 1) ? static_cast<size_t>(columns) : sizeof spaces - 1;
      (void)!write(wipe_fd, spaces, n);
    }
    (void)!write(wipe_fd, "\r", 1);
  }
  // The signal is blocked while its handler runs, so the raised one arrives on return and ends the
  // process with that signal as its status.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

void wipe_line_on_interrupt(int fd, int columns) {
  if (columns <= 0) {
    // Zeroed first, so that a signal arriving before its default is restored wipes nothing.
    wipe_columns = 0;
    for (int i = 0; i < 3; ++i)
      if (handled[i]) {
        signal(INTERRUPTS[i], SIG_DFL);
        handled[i] = false;
      }
    return;
  }
  wipe_fd = fd;
  wipe_columns = columns;
  struct sigaction action {};
  action.sa_handler = wipe_and_end;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) {
    // An interrupt the program was started to ignore stays ignored.
    struct sigaction before {};
    // Skipping signals already handled lets repeated calls just update the width.
    if (handled[i] || sigaction(INTERRUPTS[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    handled[i] = sigaction(INTERRUPTS[i], &action, nullptr) == 0;
  }
}

}  // namespace wordgames
