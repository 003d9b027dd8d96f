/*
 * Runs the real program as a child process, either on plain pipes or on a pseudo-terminal.
 * run_zubo does a whole run in one call, feeding input and collecting output in a single poll
 * loop. The terminal functions share a PtySession: a start function creates it, wait_for_text,
 * wait_for_key_mode and type_keys hold the dialogue, and finish must come last because it reaps
 * the child and closes the terminal. Text read on the way gathers in session.screen, so nothing
 * already shown is lost between the calls.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "emulator.h"

namespace {

// No read of the child's output waits longer than this without news.
constexpr int QUIET_LIMIT_MS = 20000;

// Makes sure descriptors 0 to 2 are open, so that new pipes never take them
// (the tests may run with standard input closed), and that a child closing
// its input early does not kill the test with SIGPIPE.
void prepare_parent() {
  static bool done = false;
  if (done) {
    return;
  }
  done = true;
  // open returns the lowest free descriptor, so the loop fills the gaps among 0 to 2 and stops at
  // the first number above them. With only 0 closed, the first open takes 0 and the second lands
  // above 2 and is closed again.
  for (;;) {
    const int fd = open("/dev/null", O_RDWR);
    if (fd < 0 || fd > 2) {
      if (fd > 2) {
        close(fd);
      }
      break;
    }
  }
  signal(SIGPIPE, SIG_IGN);
}

// In the child: becomes the program, with SIGPIPE as it would be outside
// the tests, or ignored.
[[noreturn]] void exec_with_sigpipe(const std::string& program, const std::vector<std::string>& arguments,
                                    bool ignore_sigpipe = false) {
  // An ignored signal stays ignored across exec, so without this the program would inherit the
  // SIG_IGN set in prepare_parent.
  signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
  exec_program(program, arguments);
}

// Clears open_flag at end of file or on a real error; a read interrupted by a signal leaves it
// set, and the caller's next poll tries again.
void append_available(int fd, std::string& text, bool& open_flag) {
  char block[65536];
  const ssize_t got = read(fd, block, sizeof block);
  if (got > 0) {
    text.append(block, static_cast<std::size_t>(got));
  } else if (got == 0 || errno != EINTR) {
    open_flag = false;
  }
}

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

std::string zubo_program() {
  const std::string built = ZUBO_PROGRAM;
  return programs_folder(built.substr(0, built.rfind('/'))) + "/" + program_file("zubo");
}

// A child ended by a signal has no exit code and gives -1, which no real exit code can equal.
int exit_status(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

ChildResult run_zubo(const std::vector<std::string>& arguments, const ChildOptions& options) {
  prepare_parent();
  int in_pipe[2];
  int out_pipe[2];
  int err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // A new session cuts the child off from the controlling terminal of the tests.
    setsid();
    dup2(in_pipe[0], 0);
    if (options.output_file != nullptr) {
      const int fd = open(options.output_file, O_WRONLY);
      dup2(fd, 1);
    } else {
      dup2(out_pipe[1], 1);
    }
    dup2(err_pipe[1], 2);
    // The copies on 0 to 2 stay open. The child must not keep in_pipe[1], or its own standard
    // input would never reach end of file.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
      close(fd);
    }
    // Set after the fork so that it binds the child alone; resource limits survive exec.
    if (options.data_limit != 0) {
      const rlimit limit = {static_cast<rlim_t>(options.data_limit), static_cast<rlim_t>(options.data_limit)};
      setrlimit(RLIMIT_DATA, &limit);
    }
    exec_with_sigpipe(zubo_program(), arguments, options.ignore_sigpipe);
  }
  // While the parent held the write ends of the output pipes, its reads would never see end of
  // file.
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  // A blocking write of a long input could wait for a child that is itself stuck on a full output
  // pipe, and neither would move again.
  set_nonblocking(in_pipe[1]);

  ChildResult result;
  std::size_t written = 0;
  bool input_open = true;
  bool out_open = true;
  bool err_open = true;
  while (out_open || err_open) {
    // Checked before the poll, so an empty input is closed in the first round and the child sees
    // end of file at once.
    if (input_open && written == options.input.size()) {
      close(in_pipe[1]);
      input_open = false;
    }
    pollfd fds[3] = {{out_pipe[0], static_cast<short>(out_open ? POLLIN : 0), 0},
                     {err_pipe[0], static_cast<short>(err_open ? POLLIN : 0), 0},
                     {in_pipe[1], static_cast<short>(input_open ? POLLOUT : 0), 0}};
    const int ready = poll(fds, 3, QUIET_LIMIT_MS);
    if (ready == 0) {
      ADD_FAILURE() << "zubo produced nothing for " << QUIET_LIMIT_MS << " ms";
      kill(pid, SIGKILL);
      break;
    }
    if (ready < 0) {
      continue;
    }
    if (fds[0].revents != 0) {
      append_available(out_pipe[0], result.out, out_open);
      // One read can bring up to 65536 bytes, so result.out may end up longer than the limit.
      // Closing the read end further down makes the child's later writes meet a closed pipe.
      if (options.close_output_after != 0 && result.out.size() >= options.close_output_after) {
        out_open = false;
      }
    }
    if (fds[1].revents != 0) {
      append_available(err_pipe[0], result.err, err_open);
    }
    if (input_open && fds[2].revents != 0) {
      // The pipe may take only part of what is left; written moves on by what was sent and the
      // next round offers the rest.
      const ssize_t sent = write(in_pipe[1], options.input.data() + written, options.input.size() - written);
      if (sent > 0) {
        written += static_cast<std::size_t>(sent);
      } else if (errno != EAGAIN && errno != EINTR) {
        close(in_pipe[1]);  // the child stopped reading
        input_open = false;
      }
    }
    if (!out_open && out_pipe[0] >= 0) {
      close(out_pipe[0]);
      // The -1 records that this end is closed, both for the check after the loop and for poll,
      // which skips negative descriptors.
      out_pipe[0] = -1;
    }
  }
  if (input_open) {
    close(in_pipe[1]);
  }
  if (out_pipe[0] >= 0) {
    close(out_pipe[0]);
  }
  close(err_pipe[0]);
  waitpid(pid, &result.wait_status, 0);
  result.out = as_linux_text(result.out);
  result.err = as_linux_text(result.err);
  return result;
}

namespace {

PtySession start_program_on_pty(const std::string& program, const std::vector<std::string>& arguments,
                                const PtyOptions& options) {
  prepare_parent();
  PtySession session;
  // Holds the child back: it blocks reading this pipe until the parent has saved the terminal
  // settings and supplied any piped input.
  int go[2];
  int in_pipe[2] = {-1, -1};
  int out_pipe[2] = {-1, -1};
  if (pipe(go) != 0 || (options.input_from_pipe && pipe(in_pipe) != 0) ||
      (options.output_to_pipe && pipe(out_pipe) != 0)) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return session;
  }
  winsize size = {options.rows, options.columns, 0, 0};
  int slave = -1;
  if (options.controlling_terminal) {
    // forkpty also starts a new session, makes the terminal its controlling one and puts it on
    // descriptors 0 to 2.
    session.pid = forkpty(&session.master, nullptr, nullptr, &size);
  } else {
    if (openpty(&session.master, &slave, nullptr, nullptr, &size) != 0) {
      ADD_FAILURE() << "openpty: " << std::strerror(errno);
      return session;
    }
    session.pid = fork();
    if (session.pid == 0) {
      // A new session without a controlling terminal; the terminal is
      // standard input, output and error, inherited, not opened.
      setsid();
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      close(slave);
      close(session.master);
    }
  }
  if (session.pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return session;
  }
  if (session.pid == 0) {
    // Wait until the parent has seen the terminal as it is at the start.
    char byte;
    // With its own write end closed, the child's read returns end of file if the parent goes away,
    // and does not wait for ever.
    close(go[1]);
    while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(go[0]);
    // The terminal is already on 0 to 2, so a pipe replaces just the one descriptor asked for and
    // the others stay on the terminal.
    if (options.input_from_pipe) {
      dup2(in_pipe[0], 0);
      close(in_pipe[0]);
      close(in_pipe[1]);
    }
    if (options.output_to_pipe) {
      dup2(out_pipe[1], 1);
      close(out_pipe[0]);
      close(out_pipe[1]);
    }
    exec_with_sigpipe(program, arguments);
  }
  // With the parent's copy open, the master would not report that the program's side has closed.
  if (slave >= 0) {
    close(slave);
  }
  close(go[0]);
  // Must come before the byte on go is written, since the program may change these settings as
  // soon as it runs.
  tcgetattr(session.master, &session.before);
  if (options.input_from_pipe) {
    close(in_pipe[0]);
    // The list is small: it fits in the pipe without the child reading.
    const ssize_t sent = write(in_pipe[1], options.input.data(), options.input.size());
    EXPECT_EQ(sent, static_cast<ssize_t>(options.input.size()));
    close(in_pipe[1]);
  }
  if (options.output_to_pipe) {
    close(out_pipe[1]);
    session.output_pipe = out_pipe[0];
  }
  const ssize_t told = write(go[1], "g", 1);
  EXPECT_EQ(told, 1);
  close(go[1]);
  return session;
}

}  // namespace

PtySession start_on_pty(const std::vector<std::string>& arguments, const PtyOptions& options) {
  return start_program_on_pty(zubo_program(), arguments, options);
}

PtySession start_shell_on_pty(const std::vector<std::string>& command, const PtyOptions& options) {
  // The first element is the program and the rest its arguments; at() throws if the command is
  // empty.
  return start_program_on_pty(command.at(0), {command.begin() + 1, command.end()}, options);
}

namespace {

// PROGRESS means that reading may go on, even if no bytes came; CLOSED that both sources have
// ended; QUIET that the time limit passed without news.
enum class Reading { PROGRESS, CLOSED, QUIET };

// Reads what the terminal and the output pipe have.
Reading read_some(PtySession& session) {
  if (!session.terminal_open && session.output_pipe < 0) {
    return Reading::CLOSED;
  }
  // poll skips a negative descriptor, so a source that has ended drops out while the other is
  // still watched.
  pollfd fds[2] = {{session.terminal_open ? session.master : -1, POLLIN, 0}, {session.output_pipe, POLLIN, 0}};
  const int ready = poll(fds, 2, QUIET_LIMIT_MS);
  if (ready == 0) {
    return Reading::QUIET;
  }
  char block[4096];
  if (ready > 0 && fds[0].revents != 0) {
    const ssize_t got = read(session.master, block, sizeof block);
    if (got > 0) {
      session.screen.append(block, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      // Only the flag changes; master stays open because finish still reads the terminal settings
      // through it.
      session.terminal_open = false;  // EIO: the program's side is closed
    }
  }
  if (ready > 0 && fds[1].revents != 0) {
    const ssize_t got = read(session.output_pipe, block, sizeof block);
    if (got > 0) {
      session.piped_output.append(block, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      close(session.output_pipe);
      session.output_pipe = -1;
    }
  }
  return Reading::PROGRESS;
}

}  // namespace

bool wait_for_text(PtySession& session, const std::string& text, std::size_t from) {
  // Searches the gathered text again after each read, so a text split over two reads is found.
  // Passing a later `from` keeps an earlier showing of the same text from matching.
  while (session.screen.find(text, from) == std::string::npos) {
    if (read_some(session) != Reading::PROGRESS) {
      return false;
    }
  }
  return true;
}

bool wait_for_key_mode(PtySession& session) {
  // Bounded: the program switches within moments of showing its prompt.
  for (int tries = 0; tries < 20000; ++tries) {
    termios now;
    // Both flags must be off: with ICANON a key would wait for a newline, and with ECHO it would
    // appear on the screen among the program's output.
    if (tcgetattr(session.master, &now) == 0 && (now.c_lflag & (ECHO | ICANON)) == 0) {
      return true;
    }
    usleep(1000);
  }
  return false;
}

void type_keys(PtySession& session, const std::string& keys) {
  const ssize_t sent = write(session.master, keys.data(), keys.size());
  EXPECT_EQ(sent, static_cast<ssize_t>(keys.size()));
}

int finish(PtySession& session, termios& after) {
  Reading reading;
  // Reading on to the end also keeps the program from blocking on a full terminal or pipe before
  // it can exit.
  while ((reading = read_some(session)) == Reading::PROGRESS) {
  }
  if (reading == Reading::QUIET) {
    ADD_FAILURE() << "zubo did not end";
    // Without the kill, waitpid below could wait for ever.
    kill(session.pid, SIGKILL);
  }
  int status = 0;
  waitpid(session.pid, &status, 0);
  // Taken after the child has ended and before master closes, so `after` holds the settings the
  // program left behind. The status returned is the raw one, for exit_status to decode.
  tcgetattr(session.master, &after);
  close(session.master);
  session.master = -1;
  return status;
}

// Compares the mode flags and control characters; line speeds are not looked at.
bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A terminal in its usual output mode shows a newline as carriage return and newline: "a\nb"
// becomes "a\r\nb".
std::string on_terminal(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\n') {
      shown += '\r';
    }
    shown += c;
  }
  return shown;
}
