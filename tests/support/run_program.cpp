/*
 * Runs a program in a child process to its end and collects what it wrote and how it ended.
 * run_program makes the pipes, and a pseudo-terminal if asked, and forks; the child arranges
 * descriptors, folder and limits in start_child and turns into the program through become_program.
 * Meanwhile the parent feeds the input and drains both outputs in one poll loop, and reaps the
 * child after it. A setup step that the child finds failed ends it with status 126, apart from the
 * 127 of a program that cannot be started. The remaining functions build paths and shell words for
 * native or emulated programs and compare results.
 */
#include "run_program.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "temp_dir.h"

#ifndef WORDGAMES_BUILD_DIR
#error "WORDGAMES_BUILD_DIR must name the build folder"
#endif

namespace {

// In the child: sets the limit, or ends with status 126.
void limit(int resource, long bytes) {
  // 0 stands for no limit asked, not for a limit of nothing.
  if (bytes == 0) return;
  const rlimit value{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  if (setrlimit(resource, &value) != 0) _exit(126);
}

// In the child: opens the file as descriptor `fd`, or ends with status 126.
void open_as(int fd, const std::string& path, int flags) {
  const int opened = open(path.c_str(), flags, 0644);
  if (opened < 0 || dup2(opened, fd) < 0) _exit(126);
  close(opened);
}

// In the child, as root: gives up for good the powers to read and search
// every file, or ends with status 126. A user's permissions hold anyway.
void give_up_file_override() {
  if (geteuid() != 0) return;
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
    // The bounding set caps what root is granted at exec, so the loss takes hold in the program
    // that this child becomes.
    if (prctl(PR_CAPBSET_READ, capability) == 1 && prctl(PR_CAPBSET_DROP, capability) != 0) _exit(126);
  }
}

// In the child: everything as `run` asks, then the program.
[[noreturn]] void start_child(const std::string& program, const ProgramRun& run, int in_pipe, int out_pipe,
                              int err_pipe, int terminal) {
  // The new session has no controlling terminal, so the program cannot reach the one the tests
  // were started from through /dev/tty.
  setsid();
  if (terminal >= 0) {
    dup2(terminal, 0);
  } else if (!run.stdin_path.empty()) {
    open_as(0, run.stdin_path, O_RDONLY);
  } else {
    dup2(in_pipe, 0);
  }
  if (!run.stdout_path.empty()) {
    open_as(1, run.stdout_path, O_WRONLY | O_CREAT | O_TRUNC);
  } else {
    dup2(out_pipe, 1);
  }
  dup2(err_pipe, 2);
  // Drops the inherited pipe ends: with a copy of the input pipe's write end open, the program
  // would never see its own input end.
  for (int fd = 3; fd < 256; ++fd) close(fd);
  // Comes after the files are opened, so relative stdin_path and stdout_path are taken from the
  // tests' folder, but a relative program path from cwd.
  if (!run.cwd.empty() && chdir(run.cwd.c_str()) != 0) _exit(126);
  limit(RLIMIT_AS, run.address_space_limit);
  limit(RLIMIT_DATA, run.data_limit);
  if (run.without_file_override) give_up_file_override();
  become_program(program, run.args, run.ignore_sigpipe, run.environment);
}

// The -1 makes a second call harmless and lets poll skip the entry.
void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

void prepare_for_children() {
  static bool done = false;
  if (done) return;
  done = true;
  // open gives the lowest free descriptor, so this fills gaps among 0 to 2: with 1 and 2 closed it
  // gets 1, 2 and then 3, which it closes before stopping.
  for (;;) {
    const int fd = open("/dev/null", O_RDWR);
    if (fd > 2) close(fd);
    if (fd < 0 || fd > 2) break;
  }
  // Writing to a child that has stopped reading then fails with EPIPE instead of killing the
  // tests.
  signal(SIGPIPE, SIG_IGN);
}

void become_program(const std::string& program, const std::vector<std::string>& arguments, bool ignore_sigpipe,
                    const std::vector<std::string>& environment) {
  // An ignored signal stays ignored through exec, so the program's start has to choose one or the
  // other.
  signal(SIGPIPE, ignore_sigpipe ? SIG_IGN : SIG_DFL);
  // Keeps the caller's terminal size from the program; the entries below are set afterwards and
  // may give a size again.
  unsetenv("COLUMNS");
  unsetenv("LINES");
  for (const std::string& entry : environment) {
    // Splits at the first equals sign, so "A=b=c" sets A to "b=c"; an entry without one, or with
    // an empty name, ends the child.
    const std::size_t equals = entry.find('=');
    if (equals == std::string::npos || setenv(entry.substr(0, equals).c_str(), entry.c_str() + equals + 1, 1) != 0) {
      _exit(126);
    }
  }
  exec_program(program, arguments);
}

int exit_status(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

std::string build_dir() { return programs_folder(WORDGAMES_BUILD_DIR); }

std::string program_path(const std::string& name) { return build_dir() + "/" + program_file(name); }

std::string shell_quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Takes neither the folder nor the suffix from the environment, unlike program_path.
std::string native_program_path(const std::string& name) { return std::string(WORDGAMES_BUILD_DIR) + "/" + name; }

std::string shell_command(const std::string& program) {
  if (under_emulator() && is_windows_program(program))
    return shell_quote(emulator_command()) + " " + shell_quote(program);
  return shell_quote(program);
}

void use_terminal_input(ProgramRun& run) {
  if (under_emulator()) {
    run.stdin_path = "/dev/null";
  } else {
    run.stdin_terminal = true;
  }
}

ProgramResult run_program(const std::string& program, const ProgramRun& run) {
  prepare_for_children();
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  int pty_master = -1, pty_slave = -1;
  if (run.stdin_terminal && openpty(&pty_master, &pty_slave, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) start_child(program, run, in_pipe[0], out_pipe[1], err_pipe[1], pty_slave);

  close(in_pipe[0]);
  // As long as the parent held a write end, its reads would never report end of file and the loop
  // below would not finish.
  close(out_pipe[1]);
  close(err_pipe[1]);
  close_fd(pty_slave);
  if (pty_master >= 0) {
    // What is typed at the terminal, then the end-of-input key.
    const std::string typed = run.input + "\x04";
    // The terminal takes that key as end of input only at the start of a line, so input that is
    // not empty has to end with a line feed.
    if (write(pty_master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
      throw std::runtime_error("pty write failed");
  }

  ProgramResult result;
  std::size_t written = 0;
  int in_fd = in_pipe[1];
  // The input goes in as the pipe takes it, so that a program writing much
  // before it has read everything never waits on us while we wait on it.
  fcntl(in_fd, F_SETFL, fcntl(in_fd, F_GETFL) | O_NONBLOCK);
  // With nothing to send through the pipe it is closed at once, and a program reading it gets end
  // of file right away.
  if (run.input.empty() || run.stdin_terminal || !run.stdin_path.empty()) close_fd(in_fd);
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  // Ends when both outputs are closed, not when the child ends, so a process that inherited them
  // keeps it going.
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {in_fd, POLLOUT, 0}};
    const int ready = poll(fds, 3, QUIET_LIMIT_MS);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      ADD_FAILURE() << program << " wrote nothing for " << QUIET_LIMIT_MS << " ms";
      kill(pid, SIGKILL);
      break;
    }
    char buffer[65536];
    auto drain = [&](const pollfd& polled, int& fd, std::string& into) {
      if (fd < 0 || polled.revents == 0) return;
      const ssize_t k = read(fd, buffer, sizeof buffer);
      if (k > 0) {
        into.append(buffer, static_cast<std::size_t>(k));
      } else if (k == 0 || errno != EINTR) {
        close_fd(fd);
      }
    };
    drain(fds[0], out_fd, result.out);
    drain(fds[1], err_fd, result.err);
    // The count is of raw bytes, before as_linux_text; a later write by the program then meets a
    // pipe without a reader.
    if (run.close_output_after != 0 && result.out.size() >= run.close_output_after) close_fd(out_fd);
    if (in_fd >= 0 && fds[2].revents != 0) {
      const ssize_t k = write(in_fd, run.input.data() + written, run.input.size() - written);
      // A write may take only part of the input; `written` marks where the next one goes on.
      if (k > 0) written += static_cast<std::size_t>(k);
      // Closed when all is in, or when the program has stopped reading.
      if ((k < 0 && errno != EAGAIN && errno != EINTR) || written == run.input.size()) close_fd(in_fd);
    }
  }
  close_fd(in_fd);
  close_fd(out_fd);
  close_fd(err_fd);
  // Held until now because closing the master hangs up the terminal under the program.
  close_fd(pty_master);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = exit_status(status);
  // A program killed for its silence gives status -1 and signal 9, a normal exit its status and
  // signal 0.
  result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  result.out = as_linux_text(result.out);
  result.err = as_linux_text(result.err);
  return result;
}

::testing::AssertionResult wrote(const ProgramResult& r, const std::string& results, const std::string& message) {
  // Under the emulator the message is expected after the results on standard output, and standard
  // error has to be empty.
  const std::string out = under_emulator() ? results + message : results;
  const std::string err = under_emulator() ? "" : message;
  if (r.out == out && r.err == err) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "standard output " << ::testing::PrintToString(r.out) << ", expected "
                                       << ::testing::PrintToString(out) << "; standard error "
                                       << ::testing::PrintToString(r.err) << ", expected "
                                       << ::testing::PrintToString(err);
}

ProgramResult run_on_list(const std::string& program, const std::string& list, std::vector<std::string> args) {
  TempDir dir;
  // The option goes before the caller's arguments: {"x"} becomes -f, the list's path, x.
  args.insert(args.begin(), {"-f", dir.file("list.lst", list)});
  return run_program(program, ProgramRun{.args = std::move(args)});
}
