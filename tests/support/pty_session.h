// A built program (or a shell that starts it) on a pseudo-terminal of its
// own, with keys typed at it and the screen read back.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <string>
#include <vector>

// How the program is started on a pseudo-terminal of the given size.
struct PtyOptions {
  unsigned short columns = 80;
  unsigned short rows = 25;
  bool input_from_pipe = false;  // standard input is a pipe carrying `input`
  std::string input;
  bool output_to_pipe = false;           // standard output is a pipe, read into `piped_output`
  bool controlling_terminal = true;      // false: the terminal is only standard output
  std::vector<std::string> environment;  // NAME=value entries, see become_program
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

// Starts `program` (a path; a Windows program under the emulator, see
// emulator.h) with the arguments on a new pseudo-terminal.
PtySession start_on_pty(const std::string& program, const std::vector<std::string>& arguments,
                        const PtyOptions& options);

// Reads the terminal until `text` appears in the screen after position
// `from`; false when the program ends or nothing comes for QUIET_LIMIT_MS.
bool wait_for_text(PtySession& session, const std::string& text, std::size_t from = 0);

// Waits until the program has switched echo and line editing off.
bool wait_for_key_mode(PtySession& session);

// Types the bytes at the terminal.
void type_keys(PtySession& session, const std::string& keys);

// Gives the terminal a new size, as a terminal window does when the user
// resizes it: the system then sends SIGWINCH to the program in the
// foreground.
void resize_terminal(PtySession& session, unsigned short columns, unsigned short rows);

// Waits for the program to end, reading what it writes on the way, and
// gives its wait status (-1 when it does not end within a minute: once
// Wine's desktop process has run, Wine takes up to ten seconds to take a
// console program down). Unlike finish(), this does not wait for the
// terminal and the pipe to close: processes that Wine starts on the way
// (its desktop, its services) inherit them and may keep them open.
int wait_for_exit(PtySession& session);

// Reads the rest, waits for the program to end, gives its wait status and
// puts the terminal's settings at the end in `after`; closes the terminal.
int finish(PtySession& session, termios& after);

// Whether two sets of terminal settings are the same.
bool same_settings(const termios& a, const termios& b);

// The text as the terminal shows it: each line feed becomes CR LF.
std::string on_terminal(const std::string& text);
