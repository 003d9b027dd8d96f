// Runs a built program as a child process for end-to-end tests.
#pragma once
#include <string>
#include <vector>

#include "emulator.h"

struct ProgramResult {
  std::string out;  // what it wrote to standard output
  std::string err;  // what it wrote to standard error
  int status = -1;  // exit status, or 128 + signal number
};

struct ProgramRun {
  ProgramRun(std::vector<std::string> arguments = {}, std::string input_text = {})
      : args(std::move(arguments)), input(std::move(input_text)) {}
  std::vector<std::string> args;  // arguments after argument 0
  std::string input;              // fed to standard input (a pipe, or typed at the terminal)
  bool stdin_terminal = false;    // give it a pseudo-terminal as standard input instead
  std::string stdin_path;         // or this file (a device, say) as standard input
  std::string cwd;                // working folder; empty: the test's own
  std::string stdout_path;        // send standard output to this file instead of a pipe
  long memory_limit = 0;          // bytes of address space the program may have; 0: no limit
};

// True in a build with AddressSanitizer, which cannot run under a memory limit.
bool built_with_address_sanitizer();

// Runs `program` (a path) as described and waits for it to end. A Windows
// program runs under the emulator when one is set (see emulator.h); then
// what it writes is compared with its CR LF line ends taken as LF.
ProgramResult run_program(const std::string& program, const ProgramRun& run);

// The folder that holds the built programs and word.lst: this build's, or
// the one of the Windows programs when they run under an emulator.
std::string build_dir();

// The path of the built program called `name` ("pexa"), in build_dir().
std::string program_path(const std::string& name);

// A command for /bin/sh -c that starts the program, under the emulator
// when it is a Windows program.
std::string shell_command(const std::string& program);

// Makes standard input one that the program takes for a terminal, with
// nothing typed at it: natively a pseudo-terminal; for the Windows programs
// the null device, since they count any character device as a terminal (and
// a pseudo-terminal seen through Wine's console never ends its input).
void use_terminal_input(ProgramRun& run);

// Runs `program` with "-f LIST" before `args`, where LIST is a new file
// holding `list`.
ProgramResult run_on_list(const std::string& program, const std::string& list, std::vector<std::string> args);
