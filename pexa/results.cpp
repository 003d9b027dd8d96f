#include "results.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t SECOND_BLOCK = 4 << 10;
constexpr size_t LARGEST_BLOCK = 64 << 10;

}  // namespace

Results::~Results() {
  for (LineBlock* head : length_head_) {
    while (head != nullptr) {
      LineBlock* next = head->next;
      env_.release(head);
      head = next;
    }
  }
}

// A block for length n with room for `size` bytes at least, appended to
// its list; nullptr when no memory can be had.
LineBlock* Results::new_block(int n, size_t size) {
  LineBlock* tail = length_tail_[n];
  size_t room = size;
  if (tail != nullptr) room = std::max(size, std::clamp(2 * tail->room, SECOND_BLOCK, LARGEST_BLOCK));
  void* memory = env_.allocate(sizeof(LineBlock) + room);
  if (memory == nullptr) return nullptr;
  LineBlock* block = static_cast<LineBlock*>(memory);
  *block = LineBlock{nullptr, 0, room};
  if (tail == nullptr)
    length_head_[n] = block;
  else
    tail->next = block;
  length_tail_[n] = block;
  return block;
}

void Results::emit_word(const char* text, size_t length, int n) {
  SortMode mode = settings_.sort_mode;
  if (mode == SortMode::list_order || (mode == SortMode::shortest_first && n == settings_.min_len) ||
      (mode == SortMode::longest_first && n == settings_.max_len)) {
    print_word(text, length);
    return;
  }
  size_t size = length + 1;
  LineBlock* block = length_tail_[n];
  if (block == nullptr || block->room - block->used < size) {
    block = new_block(n, size);
    if (block == nullptr) {
      flush_sorted();
      block = new_block(n, size);
      if (block == nullptr) wordgames::fail(out_, "Error: out of memory.\n");
    }
  }
  char* at = block->lines() + block->used;
  std::memcpy(at, text, length);
  at[length] = '\n';
  block->used += size;
}

void Results::flush_length(int n) {
  if (n < 0 || n >= LENGTH_LISTS) return;
  for (LineBlock* block = length_head_[n]; block != nullptr;) {
    LineBlock* next = block->next;
    out_.bytes(block->lines(), block->used);
    env_.release(block);
    block = next;
  }
  length_head_[n] = length_tail_[n] = nullptr;
}

void Results::flush_sorted() {
  if (settings_.sort_mode == SortMode::shortest_first) {
    for (int n = settings_.min_len + 1; n <= settings_.max_len && n < LENGTH_LISTS; ++n) flush_length(n);
  } else if (settings_.sort_mode == SortMode::longest_first) {
    int top = settings_.max_len - 1 < LENGTH_LISTS - 1 ? settings_.max_len - 1 : LENGTH_LISTS - 1;
    for (int n = top; n >= settings_.min_len; --n) flush_length(n);
  }
}
