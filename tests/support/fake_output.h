// A stand-in for the write of a run's output that fails on demand, as a
// full disk, a closed descriptor or a reader gone away make it fail. A
// run's environment carries plain function pointers, so there is one,
// fake_output; a test sets its rule, then runs with failing_output().
#pragma once
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "run.h"

struct FakeOutput {
  // The rule: the first `allowed` bytes go to the descriptor (a write that
  // crosses the mark writes up to it), and every write after them fails
  // with `error`.
  std::size_t allowed = SIZE_MAX;
  int error = ENOSPC;

  // What it did.
  std::size_t written = 0;  // bytes that went to the descriptor
  int failed = 0;           // writes that failed
};
extern FakeOutput fake_output;

// Makes fake_output anew with the rule "`allowed` bytes, then every write
// fails with `error`", and gives `env` with its output written through it.
wordgames::Env failing_output(std::size_t allowed, int error, wordgames::Env env = {});
