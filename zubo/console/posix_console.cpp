// Terminal services on Linux and other POSIX systems.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "console.h"
#include "utf8.h"

namespace wordgames::zubo::console {

namespace {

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

// The pipe through which the signal handlers tell the key read that the
// program was resumed; created once, both ends non-blocking; -1 when it
// could not be made.
int resume_pipe[2] = {-1, -1};

void make_resume_pipe() {
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (pipe(resume_pipe) != 0) {
      resume_pipe[0] = resume_pipe[1] = -1;
      return;
    }
    for (int end : resume_pipe) {
      fcntl(end, F_SETFD, FD_CLOEXEC);
      fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    }
  }
}

// Empties the pipe; true if it told of a resumption.
bool take_resumption() {
  bool resumed = false;
  char block[16];
  while (resume_pipe[0] >= 0 && read(resume_pipe[0], block, sizeof block) > 0) {
    resumed = true;
  }
  return resumed;
}

// The state that the signal handlers need to put the terminal back, and
// the bytes that take the prompt off the screen.
termios saved_settings;
volatile std::sig_atomic_t settings_changed = 0;
volatile std::sig_atomic_t key_fd = -1;
char prompt_blanking[128];
volatile std::sig_atomic_t prompt_blanking_length = 0;

// Whether the program is the terminal's foreground job; in the background
// the terminal's settings and its screen are the foreground job's.
bool in_foreground() { return tcgetpgrp(key_fd) == getpgrp(); }

// Puts the terminal's settings back, unless the program is in the
// background.
void put_settings_back() {
  if (settings_changed && in_foreground()) {
    tcsetattr(key_fd, TCSANOW, &saved_settings);
  }
}

// Lets the signal do what it does by default: the program dies or stops.
void raise_by_default(int signal_number) {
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

// Takes the prompt off the screen and puts the terminal back; the program
// then dies of the signal.
extern "C" void restore_and_reraise(int signal_number) {
  if (settings_changed && in_foreground() &&
      write(STDOUT_FILENO, prompt_blanking, static_cast<std::size_t>(prompt_blanking_length)) < 0) {
    // Nothing more can be done for the screen.
  }
  put_settings_back();
  raise_by_default(signal_number);
}

// Tells the key read that the program goes on after a stop (or after a
// SIGCONT that found it running).
extern "C" void tell_resumed(int) {
  const int saved_errno = errno;
  const char note = 0;
  if (write(resume_pipe[1], &note, 1) < 0) {
    // The pipe is full: it tells already.
  }
  errno = saved_errno;
}

extern "C" void restore_and_stop(int signal_number);

// The signals caught during the wait: those that end the program and those
// that stop it, and the resumption.
struct CaughtSignal {
  int number;
  void (*handler)(int);
};
constexpr CaughtSignal CAUGHT_SIGNALS[] = {
    {SIGINT, restore_and_reraise}, {SIGTERM, restore_and_reraise}, {SIGHUP, restore_and_reraise},
    {SIGTSTP, restore_and_stop},   {SIGTTIN, restore_and_stop},    {SIGTTOU, restore_and_stop},
    {SIGCONT, tell_resumed},
};
constexpr int CAUGHT_COUNT = sizeof CAUGHT_SIGNALS / sizeof CAUGHT_SIGNALS[0];
struct sigaction previous_actions[CAUGHT_COUNT];
bool handler_installed[CAUGHT_COUNT];

// The action for the i-th caught signal: no handler interrupts another,
// and no call is restarted, so that the key read sees the resumption.
struct sigaction own_action(int i) {
  struct sigaction action {};
  action.sa_handler = CAUGHT_SIGNALS[i].handler;
  sigemptyset(&action.sa_mask);
  for (const CaughtSignal& caught : CAUGHT_SIGNALS) {
    sigaddset(&action.sa_mask, caught.number);
  }
  return action;
}

// Puts the terminal back and stops as the signal does by default; once
// resumed, catches the signal again and tells the key read, which takes
// the terminal again. In a process group that no shell controls the stop
// does not happen, and the key read takes the terminal again at once.
extern "C" void restore_and_stop(int signal_number) {
  const int saved_errno = errno;
  put_settings_back();
  raise_by_default(signal_number);
  for (int i = 0; i < CAUGHT_COUNT; ++i) {
    if (CAUGHT_SIGNALS[i].number == signal_number) {
      const struct sigaction action = own_action(i);
      sigaction(signal_number, &action, nullptr);
    }
  }
  tell_resumed(signal_number);
  errno = saved_errno;
}

// Catches the signals for the wait, except those the program was told to
// ignore.
void catch_signals() {
  for (int i = 0; i < CAUGHT_COUNT; ++i) {
    handler_installed[i] = false;
    const struct sigaction action = own_action(i);
    if (sigaction(CAUGHT_SIGNALS[i].number, nullptr, &previous_actions[i]) == 0 &&
        previous_actions[i].sa_handler != SIG_IGN) {
      handler_installed[i] = sigaction(CAUGHT_SIGNALS[i].number, &action, nullptr) == 0;
    }
  }
}

void release_signals() {
  for (int i = 0; i < CAUGHT_COUNT; ++i) {
    if (handler_installed[i]) {
      sigaction(CAUGHT_SIGNALS[i].number, &previous_actions[i], nullptr);
    }
  }
}

// One byte from the terminal: waits without limit when timeout_ms is -1;
// gives -1 when nothing comes in time or the terminal cannot be read.
// With `until_resumed`, gives KEY_RESUMED instead when the program is resumed
// after a stop before a byte comes.
int read_byte(int fd, int timeout_ms, bool until_resumed = false) {
  for (;;) {
    pollfd ready[2] = {{fd, POLLIN, 0}, {until_resumed ? resume_pipe[0] : -1, POLLIN, 0}};
    const int n = poll(ready, 2, timeout_ms);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return -1;
    }
    if (ready[1].revents != 0) {
      return KEY_RESUMED;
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
  const int count = wordgames::sequence_length(static_cast<unsigned char>(lead)) - 1;
  for (int i = 0; i < count; ++i) {
    if (read_byte(fd, SEQUENCE_WAIT_MS) < 0) {
      return;
    }
  }
}

int read_key(int fd) {
  const int first = read_byte(fd, -1, true);
  if (first == KEY_RESUMED) {
    return first;
  }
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

const Console TERMINAL_CONSOLE = {get_screen_size, output_is_terminal, wait_key, Blanking::line_start};

int wait_key(std::string_view blanking) {
  const int fd = terminal_fd();
  termios settings;
  if (fd < 0 || tcgetattr(fd, &settings) != 0) {
    return KEY_NONE;
  }
  make_resume_pipe();
  take_resumption();
  const std::size_t length = std::min(blanking.size(), sizeof prompt_blanking);
  std::memcpy(prompt_blanking, blanking.data(), length);
  prompt_blanking_length = static_cast<std::sig_atomic_t>(length);
  saved_settings = settings;
  key_fd = fd;
  catch_signals();
  // No echo and no line editing; ISIG stays as it is, so Ctrl+C still
  // interrupts and Ctrl+Z still stops.
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
  settings_changed = 1;
  int key = KEY_NONE;
  if (tcsetattr(fd, TCSANOW, &settings) == 0) {
    key = read_key(fd);
  } else if (errno == EINTR && take_resumption()) {
    key = KEY_RESUMED;  // stopped on taking the terminal in the background
  }
  if (key == KEY_RESUMED) {
    // Keys typed before the program went on do not answer the prompt shown
    // again.
    while (tcflush(fd, TCIFLUSH) != 0 && errno == EINTR) {
    }
  }
  while (tcsetattr(fd, TCSANOW, &saved_settings) != 0 && errno == EINTR) {
  }
  settings_changed = 0;
  release_signals();
  return key;
}

}  // namespace wordgames::zubo::console
