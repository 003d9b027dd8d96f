// Runs a built program (or the shell, or grep) as a child process for the
// end-to-end tests, on pipes: what it is given, what it wrote, how it ended.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "emulator.h"

// How the program is started. Unset fields leave it as a user's shell
// would: standard input and output pipes, the test's working folder, no
// limit, SIGPIPE as the system sets it.
struct ProgramRun {
  std::vector<std::string> args{};         // arguments after argument 0
  std::string input{};                     // fed to standard input (a pipe, or typed at the terminal)
  bool stdin_terminal = false;             // give it a pseudo-terminal as standard input instead
  std::string stdin_path{};                // or this file (a device, say) as standard input
  std::string cwd{};                       // working folder; empty: the test's own
  std::string stdout_path{};               // send standard output to this file instead of a pipe
  std::size_t close_output_after = 0;      // if not 0: close the output pipe once this much has come
  bool ignore_sigpipe = false;             // start it with SIGPIPE ignored
  bool without_file_override = false;      // as root: without the power to read any file (see below)
  std::vector<std::string> environment{};  // see become_program
  // Memory limits in bytes, 0 for none. The address space counts every
  // mapping, the program's own and its libraries'; the data limit counts
  // its heap, which a program under an emulator shares with the emulator.
  long address_space_limit = 0;  // RLIMIT_AS
  long data_limit = 0;           // RLIMIT_DATA
};

// A program started without_file_override runs, when the tests run as
// root, without root's power to read and search every file and folder
// (CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, taken from its bounding set),
// so that a file's permissions hold for it as they hold for a user. A run
// that cannot give them up ends with status 126.

struct ProgramResult {
  std::string out;  // what it wrote to standard output
  std::string err;  // what it wrote to standard error
  int status = -1;  // its exit status; -1 when a signal ended it
  int signal = 0;   // the signal that ended it; 0 when it exited
};

// No wait for a child's output, on pipes or at a terminal, lasts longer
// than this without news: then the test fails and the child is killed.
constexpr int QUIET_LIMIT_MS = 30000;

// Runs `program` (a path) as described, in a session of its own, so that
// it has no controlling terminal, and waits for it to end. A Windows
// program runs under the emulator when one is set (see emulator.h); then
// what it writes is compared with its CR LF line ends taken as LF.
ProgramResult run_program(const std::string& program, const ProgramRun& run);

// Whether the run wrote `results` and then `message`, a message that ends
// a run: natively the results on standard output and the message on
// standard error; the Windows programs, under the emulator, write both to
// standard output, the message last.
::testing::AssertionResult wrote(const ProgramResult& r, const std::string& results, const std::string& message);

// Runs `program` with "-f LIST" before `args`, where LIST is a new file
// holding `list`.
ProgramResult run_on_list(const std::string& program, const std::string& list, std::vector<std::string> args);

// The folder that holds the built programs and word.lst: this build's, or
// the one of the Windows programs when they run under an emulator.
std::string build_dir();

// The path of the built program called `name` ("pexa"), in build_dir().
std::string program_path(const std::string& name);

// The text as one word of a shell command, whatever it holds: in single
// quotes, a single quote within written as '\''.
std::string shell_quote(const std::string& text);

// The path of this build's own program called `name`, also when the tests
// run the Windows programs: the Linux build that they are compared with.
std::string native_program_path(const std::string& name);

// A command for /bin/sh -c that starts the program, under the emulator
// when it is a Windows program.
std::string shell_command(const std::string& program);

// Makes standard input one that the program takes for a terminal, with
// nothing typed at it: natively a pseudo-terminal; for the Windows programs
// the null device, since they count any character device as a terminal (and
// a pseudo-terminal seen through Wine's console never ends its input).
void use_terminal_input(ProgramRun& run);

// The exit status in a wait status, or -1 when the child did not exit.
int exit_status(int wait_status);

// For the test process before it starts a child: descriptors 0 to 2 are
// open, so that new pipes and terminals never take them (a test may run
// with standard input closed), and SIGPIPE is ignored, so that a child that
// stops reading early does not end the test.
void prepare_for_children();

// In the child: becomes the program (see exec_program) with SIGPIPE as it
// is outside the tests, or ignored. COLUMNS and LINES, which a shell keeps
// to itself unless the user exports them, are taken out of its environment;
// then each entry of `environment`, NAME=value, is put in.
[[noreturn]] void become_program(const std::string& program, const std::vector<std::string>& arguments,
                                 bool ignore_sigpipe = false, const std::vector<std::string>& environment = {});
