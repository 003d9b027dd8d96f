// Terminal services on Linux and other POSIX systems.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "console.h"

namespace {

constexpr ScreenSize FALLBACK_SIZE = {80, 25};

// How long the rest of an escape sequence may take to follow its first byte.
constexpr int SEQUENCE_WAIT_MS = 40;

bool window_size(int fd, ScreenSize& size) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) {
    return false;
  }
  size = {ws.ws_col, ws.ws_row};
  return true;
}

// The controlling terminal, opened once; -1 when there is none.
int terminal_fd() {
  static int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  return fd;
}

// The state that the signal handler needs to put the terminal back.
termios saved_settings;
volatile std::sig_atomic_t settings_changed = 0;
volatile std::sig_atomic_t key_fd = -1;

constexpr int CAUGHT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int CAUGHT_COUNT = sizeof CAUGHT_SIGNALS / sizeof CAUGHT_SIGNALS[0];
struct sigaction previous_actions[CAUGHT_COUNT];
bool handler_installed[CAUGHT_COUNT];

// Puts the terminal back, then lets the signal do what it does by default.
extern "C" void restore_and_reraise(int signal_number) {
  if (settings_changed) {
    tcsetattr(key_fd, TCSANOW, &saved_settings);
  }
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal_number);
}

// Catches the ending signals for the wait, except those the program was
// told to ignore.
void catch_signals() {
  struct sigaction action {};
  action.sa_handler = restore_and_reraise;
  sigemptyset(&action.sa_mask);
  for (int n : CAUGHT_SIGNALS) {
    sigaddset(&action.sa_mask, n);
  }
  for (int i = 0; i < CAUGHT_COUNT; ++i) {
    handler_installed[i] = false;
    if (sigaction(CAUGHT_SIGNALS[i], nullptr, &previous_actions[i]) == 0 && previous_actions[i].sa_handler != SIG_IGN) {
      handler_installed[i] = sigaction(CAUGHT_SIGNALS[i], &action, nullptr) == 0;
    }
  }
}

void release_signals() {
  for (int i = 0; i < CAUGHT_COUNT; ++i) {
    if (handler_installed[i]) {
      sigaction(CAUGHT_SIGNALS[i], &previous_actions[i], nullptr);
    }
  }
}

// One byte from the terminal: waits without limit when timeout_ms is -1;
// gives -1 when nothing comes in time or the terminal cannot be read.
int read_byte(int fd, int timeout_ms) {
  for (;;) {
    if (timeout_ms >= 0) {
      pollfd ready = {fd, POLLIN, 0};
      const int n = poll(&ready, 1, timeout_ms);
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n <= 0) {
        return -1;
      }
    }
    unsigned char byte;
    const ssize_t got = read(fd, &byte, 1);
    if (got == 1) {
      return byte;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    return -1;
  }
}

// Reads what follows an Escape byte. A lone Escape is the Escape key; else
// the whole sequence (CSI "ESC [ ... final", SS3 "ESC O x", or Alt with a
// key "ESC x") is consumed and is one extended key.
int read_escape(int fd) {
  const int second = read_byte(fd, SEQUENCE_WAIT_MS);
  if (second < 0) {
    return KEY_ESCAPE;
  }
  if (second == '[') {
    int c = read_byte(fd, SEQUENCE_WAIT_MS);
    if (c == '[') {
      // The Linux console's function keys: ESC [ [ letter.
      read_byte(fd, SEQUENCE_WAIT_MS);
    } else {
      // Parameter and intermediate bytes up to the final byte.
      while (c >= 0x20 && c < 0x40) {
        c = read_byte(fd, SEQUENCE_WAIT_MS);
      }
    }
  } else if (second == 'O') {
    read_byte(fd, SEQUENCE_WAIT_MS);
  }
  return KEY_EXTENDED;
}

// Reads the continuation bytes of a UTF-8 character whose first byte is
// `lead`, so that one key press is one key.
void skip_continuation(int fd, int lead) {
  const int count = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    if (read_byte(fd, SEQUENCE_WAIT_MS) < 0) {
      return;
    }
  }
}

int read_key(int fd) {
  const int first = read_byte(fd, -1);
  if (first < 0) {
    return KEY_NONE;
  }
  if (first == KEY_ESCAPE) {
    return read_escape(fd);
  }
  if (first >= 0xC2 && first <= 0xF4) {
    skip_continuation(fd, first);
  }
  return first;
}

}  // namespace

ScreenSize get_screen_size() {
  ScreenSize size;
  if (window_size(STDOUT_FILENO, size)) {
    return size;
  }
  const int fd = terminal_fd();
  if (fd >= 0 && window_size(fd, size)) {
    return size;
  }
  return FALLBACK_SIZE;
}

bool output_is_terminal() { return isatty(STDOUT_FILENO) == 1; }

bool flush_output() { return std::fflush(stdout) == 0; }

int wait_key() {
  const int fd = terminal_fd();
  termios settings;
  if (fd < 0 || tcgetattr(fd, &settings) != 0) {
    return KEY_NONE;
  }
  saved_settings = settings;
  key_fd = fd;
  catch_signals();
  // No echo and no line editing; ISIG stays as it is, so Ctrl+C still
  // interrupts.
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  settings_changed = 1;
  int key = KEY_NONE;
  if (tcsetattr(fd, TCSANOW, &settings) == 0) {
    key = read_key(fd);
  }
  tcsetattr(fd, TCSANOW, &saved_settings);
  settings_changed = 0;
  release_signals();
  return key;
}

bool reader_went_away(int error) { return error == EPIPE; }
