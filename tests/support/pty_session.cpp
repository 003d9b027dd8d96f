/*
 * Starts a program in a child process on a new pseudo-terminal and drives it from the master side:
 * keys are written there, and what comes back is gathered in the session's screen and
 * piped_output. The child is held at a pipe until the parent has noted the terminal's settings.
 * The waiting for text or for the end reads on the way, since a program blocks once nobody empties
 * its terminal or pipe. A session is ended by one call of finish or wait_for_exit, and either of
 * them reaps the child.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "run_program.h"

PtySession start_on_pty(const std::string& program, const std::vector<std::string>& arguments,
                        const PtyOptions& options) {
  // Comes before the pipes are made: it fills descriptors 0 to 2, so that no pipe end lands where
  // the child's dup2 calls would overwrite it.
  prepare_for_children();
  PtySession session;
  int go[2];
  int in_pipe[2] = {-1, -1};
  int out_pipe[2] = {-1, -1};
  if (pipe(go) != 0 || (options.input_from_pipe && pipe(in_pipe) != 0) ||
      (options.output_to_pipe && pipe(out_pipe) != 0)) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return session;
  }
  // A winsize holds the rows before the columns; the last two fields, the size in pixels, stay 0.
  winsize size = {options.rows, options.columns, 0, 0};
  int slave = -1;
  if (options.controlling_terminal) {
    // forkpty itself gives the child the terminal as controlling terminal and as descriptors 0 to
    // 2, so slave stays -1 on this path.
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
    // With its own copy of the write end open, the child's read could never report end of file if
    // the parent went away.
    close(go[1]);
    while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(go[0]);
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
    // The false gives SIGPIPE its default action again, as the parent's ignoring it would
    // otherwise pass through exec.
    become_program(program, arguments, false, options.environment);
  }
  // While the parent held the slave side open, reading the master would never show that the
  // program has closed it.
  if (slave >= 0) {
    close(slave);
  }
  close(go[0]);
  tcgetattr(session.master, &session.before);
  if (options.input_from_pipe) {
    close(in_pipe[0]);
    // The list is small: it fits in the pipe without the child reading.
    const ssize_t sent = write(in_pipe[1], options.input.data(), options.input.size());
    EXPECT_EQ(sent, static_cast<ssize_t>(options.input.size()));
    // The child has closed its copy of this end, so closing the parent's makes the program see end
    // of file after the input.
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

namespace {

// PROGRESS means that reading may go on, which includes an interrupted poll and a stream that has
// just ended; CLOSED means both streams are over, QUIET that nothing came for QUIET_LIMIT_MS.
enum class Reading { PROGRESS, CLOSED, QUIET };

// Reads what the terminal and the output pipe have.
Reading read_some(PtySession& session) {
  if (!session.terminal_open && session.output_pipe < 0) {
    return Reading::CLOSED;
  }
  // poll skips negative descriptors and leaves their revents 0, so a stream that has ended is
  // passed as -1.
  pollfd fds[2] = {{session.terminal_open ? session.master : -1, POLLIN, 0}, {session.output_pipe, POLLIN, 0}};
  const int ready = poll(fds, 2, QUIET_LIMIT_MS);
  if (ready == 0) {
    return Reading::QUIET;
  }
  char block[4096];
  // Tests for any event, not only POLLIN: a hang-up without data must reach read too, which then
  // marks the terminal as closed.
  if (ready > 0 && fds[0].revents != 0) {
    const ssize_t got = read(session.master, block, sizeof block);
    if (got > 0) {
      session.screen.append(block, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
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

// Reads what is there to read now from the terminal and the output pipe;
// waits at most `wait_ms` for the first of it.
void read_available(PtySession& session, int wait_ms) {
  for (;;) {
    pollfd fds[2] = {{session.master, POLLIN, 0}, {session.output_pipe, POLLIN, 0}};
    if (poll(fds, 2, wait_ms) <= 0) {
      return;
    }
    // Only the first poll waits; later rounds take what has already arrived.
    wait_ms = 0;
    char block[4096];
    bool got_any = false;
    if ((fds[0].revents & POLLIN) != 0) {
      const ssize_t got = read(session.master, block, sizeof block);
      if (got > 0) {
        session.screen.append(block, static_cast<std::size_t>(got));
        got_any = true;
      }
    }
    if ((fds[1].revents & POLLIN) != 0) {
      const ssize_t got = read(session.output_pipe, block, sizeof block);
      if (got > 0) {
        session.piped_output.append(block, static_cast<std::size_t>(got));
        got_any = true;
      }
    }
    // A hang-up without data makes poll return at once each time, so a round that got nothing has
    // to end the loop.
    if (!got_any) {
      return;
    }
  }
}

}  // namespace

int wait_for_exit(PtySession& session) {
  int status = -1;
  for (int tries = 0; tries < 6000; ++tries) {
    read_available(session, 10);
    if (waitpid(session.pid, &status, WNOHANG) == session.pid) {
      // What the program wrote between the last read and its end is still in the terminal or the
      // pipe, and must be fetched before they are closed.
      read_available(session, 0);
      close(session.master);
      if (session.output_pipe >= 0) {
        close(session.output_pipe);
      }
      return status;
    }
  }
  ADD_FAILURE() << "the program did not end";
  kill(session.pid, SIGKILL);
  waitpid(session.pid, &status, 0);
  return -1;
}

bool wait_for_text(PtySession& session, const std::string& text, std::size_t from) {
  // Searches before reading, so text already on the screen is found without waiting; the search
  // covers the gathered screen, so text split over two reads is found as well.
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

void resize_terminal(PtySession& session, unsigned short columns, unsigned short rows) {
  const winsize size = {rows, columns, 0, 0};
  EXPECT_EQ(ioctl(session.master, TIOCSWINSZ, &size), 0) << std::strerror(errno);
}

int finish(PtySession& session, termios& after) {
  Reading reading;
  while ((reading = read_some(session)) == Reading::PROGRESS) {
  }
  if (reading == Reading::QUIET) {
    ADD_FAILURE() << "the program did not end";
    // Without the kill, the waitpid below could wait forever for a program that has gone quiet.
    kill(session.pid, SIGKILL);
  }
  int status = 0;
  waitpid(session.pid, &status, 0);
  // The settings outlast the program as long as the master is open, so they are read after its end
  // and before the close.
  tcgetattr(session.master, &after);
  close(session.master);
  session.master = -1;
  return status;
}

bool same_settings(const termios& a, const termios& b) {
  // Compares field by field, because a memcmp of the whole structure would take in its padding.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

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
