// A stand-in for a run's allocator that fails on demand and keeps count of
// what it did. A run's environment carries plain function pointers, so
// there is one, fake_allocator; a test sets its rule, then runs with
// fake_memory().
#pragma once
#include <climits>
#include <cstddef>
#include <vector>

#include "run.h"

struct FakeAllocator {
  static constexpr int ALWAYS = INT_MAX;

  // The rule, with calls counted from 1: the first `allowed` calls are
  // given memory, the `failures` after them fail (ALWAYS: every later
  // one), and the rest are given memory again; the calls listed in
  // `failing` fail as well.
  int allowed = ALWAYS;
  int failures = 0;
  std::vector<int> failing;

  // What it did.
  std::vector<std::size_t> sizes;  // the size asked at each call
  std::vector<void*> blocks;       // the block each call gave, null for a failed one
  std::vector<void*> released;     // the blocks given back, in turn

  // The calls that were given a block, and the blocks given back.
  int given() const;
  int returned() const { return static_cast<int>(released.size()); }
  // The blocks given and not given back.
  std::size_t held() const;
};
extern FakeAllocator fake_allocator;

// An environment whose memory comes from fake_allocator.
wordgames::Env fake_memory();

// Makes fake_allocator anew with the rule "`allowed` calls are given
// memory, then `failures` fail, then the rest are given memory", and gives
// fake_memory().
wordgames::Env failing_memory(int allowed, int failures = FakeAllocator::ALWAYS);
