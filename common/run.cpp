#include "run.h"

#include <cstdlib>
#include <new>

namespace wordgames {

namespace {

void* reserve = nullptr;  // the one reserve of the process, while a run holds it

// Operator new found no memory: what is left of the run is its end.
void memory_ran_out() {
  release_reserve();
  throw std::bad_alloc();
}

}  // namespace

RunReserve::RunReserve() {
  if (reserve != nullptr) return;
  reserve = std::malloc(SIZE);
  if (reserve == nullptr) return;
  owner_ = true;
  previous_handler_ = std::set_new_handler(memory_ran_out);
}

RunReserve::~RunReserve() {
  if (!owner_) return;
  std::set_new_handler(previous_handler_);
  release_reserve();
}

bool RunReserve::held() const { return owner_ || reserve != nullptr; }

void release_reserve() {
  std::free(reserve);
  reserve = nullptr;
}

}  // namespace wordgames
