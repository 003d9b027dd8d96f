#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "temp_dir.h"

#ifndef WORDGAMES_BUILD_DIR
#error "WORDGAMES_BUILD_DIR must name the build folder"
#endif

std::string build_dir() { return programs_folder(WORDGAMES_BUILD_DIR); }

std::string program_path(const std::string& name) { return build_dir() + "/" + program_file(name); }

std::string shell_command(const std::string& program) {
  std::string quoted = "'" + program + "'";
  if (under_emulator() && is_windows_program(program)) return std::string("'") + emulator_command() + "' " + quoted;
  return quoted;
}

void use_terminal_input(ProgramRun& run) {
  if (under_emulator()) {
    run.stdin_path = "/dev/null";
  } else {
    run.stdin_terminal = true;
  }
}

bool built_with_address_sanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

ProgramResult run_program(const std::string& program, const ProgramRun& run) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
  int pty_master = -1, pty_slave = -1;
  if (run.stdin_terminal && openpty(&pty_master, &pty_slave, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    if (run.stdin_terminal) {
      dup2(pty_slave, 0);
    } else if (!run.stdin_path.empty()) {
      int fd = open(run.stdin_path.c_str(), O_RDONLY);
      if (fd < 0) _exit(126);
      dup2(fd, 0);
      close(fd);
    } else {
      dup2(in_pipe[0], 0);
    }
    if (!run.stdout_path.empty()) {
      int fd = open(run.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0) _exit(126);
      dup2(fd, 1);
      close(fd);
    } else {
      dup2(out_pipe[1], 1);
    }
    dup2(err_pipe[1], 2);
    for (int fd = 3; fd < 256; ++fd) close(fd);
    if (!run.cwd.empty() && chdir(run.cwd.c_str()) != 0) _exit(126);
    if (run.memory_limit > 0) {
      rlimit limit{static_cast<rlim_t>(run.memory_limit), static_cast<rlim_t>(run.memory_limit)};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    exec_program(program, run.args);
  }

  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (pty_slave >= 0) close(pty_slave);
  if (pty_master >= 0) {
    // What is typed at the terminal, then the end-of-input key.
    std::string typed = run.input + "\x04";
    if (write(pty_master, typed.data(), typed.size()) < 0) throw std::runtime_error("pty write failed");
  }

  ProgramResult result;
  size_t written = 0;
  int in_fd = in_pipe[1];
  // The input goes in as the pipe takes it, so that a program writing much
  // before it has read everything never waits on us while we wait on it.
  fcntl(in_fd, F_SETFL, fcntl(in_fd, F_GETFL) | O_NONBLOCK);
  if (run.input.empty() || run.stdin_terminal) {
    close(in_fd);
    in_fd = -1;
  }
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  while (out_fd >= 0 || err_fd >= 0) {
    pollfd fds[3];
    int n = 0;
    int in_slot = -1, out_slot = -1, err_slot = -1;
    if (in_fd >= 0) {
      fds[n] = {in_fd, POLLOUT, 0};
      in_slot = n++;
    }
    if (out_fd >= 0) {
      fds[n] = {out_fd, POLLIN, 0};
      out_slot = n++;
    }
    if (err_fd >= 0) {
      fds[n] = {err_fd, POLLIN, 0};
      err_slot = n++;
    }
    if (poll(fds, static_cast<nfds_t>(n), 30000) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    char buffer[65536];
    if (in_slot >= 0 && fds[in_slot].revents) {
      ssize_t k = write(in_fd, run.input.data() + written, run.input.size() - written);
      if (k > 0) written += static_cast<size_t>(k);
      if ((k < 0 && errno != EAGAIN && errno != EINTR) || written == run.input.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
    auto drain = [&](int slot, int& fd, std::string& into) {
      if (slot < 0 || !fds[slot].revents) return;
      ssize_t k = read(fd, buffer, sizeof buffer);
      if (k > 0) {
        into.append(buffer, static_cast<size_t>(k));
      } else {
        close(fd);
        fd = -1;
      }
    };
    drain(out_slot, out_fd, result.out);
    drain(err_slot, err_fd, result.err);
  }
  if (in_fd >= 0) close(in_fd);
  if (out_fd >= 0) close(out_fd);
  if (err_fd >= 0) close(err_fd);
  if (pty_master >= 0) close(pty_master);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = as_linux_text(result.out);
  result.err = as_linux_text(result.err);
  return result;
}

ProgramResult run_on_list(const std::string& program, const std::string& list, std::vector<std::string> args) {
  TempDir dir;
  args.insert(args.begin(), {"-f", dir.file("list.lst", list)});
  return run_program(program, ProgramRun{std::move(args)});
}
