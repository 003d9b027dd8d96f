// Starting the built zubo program as a child process for the tests: on
// pipes, and on a pseudo-terminal with keys typed at it.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <string>
#include <vector>

// How the child is started on pipes.
struct ChildOptions {
  std::string input;                   // written to its standard input
  const char* output_file = nullptr;   // standard output to this file instead of a pipe
  std::size_t close_output_after = 0;  // if not 0: stop reading standard output then
  long data_limit = 0;                 // if not 0: RLIMIT_DATA of the child, in bytes
  bool ignore_sigpipe = false;         // start the child with SIGPIPE ignored
};

struct ChildResult {
  std::string out;
  std::string err;
  int wait_status = 0;
};

// Runs zubo with the arguments in a session of its own (no controlling
// terminal) and collects what it writes. Under an emulator it runs the
// Windows zubo, and CR LF in what it writes is taken as LF.
ChildResult run_zubo(const std::vector<std::string>& arguments, const ChildOptions& options = {});

// The exit status, or -1 when the child did not exit normally.
int exit_status(int wait_status);

// How the child is started on a pseudo-terminal of the given size.
struct PtyOptions {
  unsigned short columns = 80;
  unsigned short rows = 25;
  bool input_from_pipe = false;  // standard input is a pipe carrying `input`
  std::string input;
  bool output_to_pipe = false;       // standard output is a pipe, read into `piped_output`
  bool controlling_terminal = true;  // false: the terminal is only standard output
};

struct PtySession {
  pid_t pid = -1;
  int master = -1;
  int output_pipe = -1;
  bool terminal_open = true;
  std::string screen;        // everything read from the terminal so far
  std::string piped_output;  // what came through the output pipe
  termios before{};          // the terminal's settings before the program ran
};

// Starts zubo on a new pseudo-terminal.
PtySession start_on_pty(const std::vector<std::string>& arguments, const PtyOptions& options);

// Starts the command (its program's path, then its arguments) on a new
// pseudo-terminal instead, for a shell that runs zubo there.
PtySession start_shell_on_pty(const std::vector<std::string>& command, const PtyOptions& options);

// The path of the zubo program the tests start: the built one, or the
// Windows one when the tests run it under an emulator.
std::string zubo_program();

// Reads the terminal until `text` appears in the screen after position
// `from`; false when the program ends or nothing comes for a long while.
bool wait_for_text(PtySession& session, const std::string& text, std::size_t from = 0);

// Waits until the program has switched echo and line editing off.
bool wait_for_key_mode(PtySession& session);

// Types the bytes at the terminal.
void type_keys(PtySession& session, const std::string& keys);

// Reads the rest, waits for the program to end, gives its wait status and
// puts the terminal's settings at the end in `after`; closes the terminal.
int finish(PtySession& session, termios& after);

// Whether two sets of terminal settings are the same.
bool same_settings(const termios& a, const termios& b);

// The text as the terminal shows it: each line feed becomes CR LF.
std::string on_terminal(const std::string& text);
