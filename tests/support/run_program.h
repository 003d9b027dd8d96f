// Runs a built program as a child process for end-to-end tests.
#pragma once
#include <string>
#include <vector>

struct ProgramResult {
  std::string out;   // what it wrote to standard output
  std::string err;   // what it wrote to standard error
  int status = -1;   // exit status, or 128 + signal number
};

struct ProgramRun {
  ProgramRun(std::vector<std::string> arguments = {}, std::string input_text = {})
      : args(std::move(arguments)), input(std::move(input_text)) {}
  std::vector<std::string> args;  // arguments after argument 0
  std::string input;              // fed to standard input (a pipe, or typed at the terminal)
  bool stdin_terminal = false;    // give it a pseudo-terminal as standard input instead
  std::string cwd;                // working folder; empty: the test's own
  std::string stdout_path;        // send standard output to this file instead of a pipe
};

// Runs `program` (a path) as described and waits for it to end.
ProgramResult run_program(const std::string& program, const ProgramRun& run);

// The folder that holds the built programs and word.lst.
std::string build_dir();

// Writes `text` to a new file in a fresh temporary folder and returns its path.
std::string write_temp_file(const std::string& name, const std::string& text);
