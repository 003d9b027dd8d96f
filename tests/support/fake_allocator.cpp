/*
 * Serves a run's memory from malloc, or refuses it by the rule in the one global fake_allocator,
 * which also logs the calls.
 */
#include "fake_allocator.h"

#include <algorithm>
#include <cstdlib>

FakeAllocator fake_allocator;

namespace {

bool fails(int call) {
  const FakeAllocator& a = fake_allocator;
  // With allowed 2 and failures 1, call 3 fails (3 - 2 <= 1) and call 4 is served; subtracting
  // avoids the overflow that allowed + ALWAYS would give.
  if (call > a.allowed && call - a.allowed <= a.failures) return true;
  return std::find(a.failing.begin(), a.failing.end(), call) != a.failing.end();
}

void* fake_allocate(std::size_t size) {
  // Pushed first, so that sizes.size() is this call's number, counted from 1.
  fake_allocator.sizes.push_back(size);
  void* block = fails(static_cast<int>(fake_allocator.sizes.size())) ? nullptr : std::malloc(size);
  fake_allocator.blocks.push_back(block);
  return block;
}

void fake_release(void* block) {
  fake_allocator.released.push_back(block);
  std::free(block);
}

}  // namespace

int FakeAllocator::given() const {
  return static_cast<int>(blocks.size() - static_cast<std::size_t>(std::count(blocks.begin(), blocks.end(), nullptr)));
}

std::size_t FakeAllocator::held() const { return static_cast<std::size_t>(given()) - released.size(); }

wordgames::Env fake_memory() {
  wordgames::Env env;
  env.allocate = fake_allocate;
  env.release = fake_release;
  return env;
}

wordgames::Env failing_memory(int allowed, int failures) {
  fake_allocator = {};
  fake_allocator.allowed = allowed;
  fake_allocator.failures = failures;
  return fake_memory();
}
