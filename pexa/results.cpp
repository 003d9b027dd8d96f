#include "results.h"

#include <cstring>

Results::~Results() {
  for (int n = 0; n < LENGTH_LISTS; ++n) {
    for (LengthNode* node = length_head_[n]; node != nullptr;) {
      LengthNode* next = node->next;
      env_.release(node);
      node = next;
    }
  }
}

LengthNode* Results::new_node(size_t length) {
  void* block = env_.allocate(sizeof(LengthNode) + length + 1);
  if (block == nullptr) return nullptr;
  LengthNode* node = static_cast<LengthNode*>(block);
  node->next = nullptr;
  node->line = reinterpret_cast<char*>(node + 1);
  return node;
}

void Results::emit_word(const char* text, size_t length, int n) {
  SortMode mode = settings_.sort_mode;
  if (mode == SortMode::list_order || (mode == SortMode::shortest_first && n == settings_.min_len) ||
      (mode == SortMode::longest_first && n == settings_.max_len)) {
    out_.bytes(text, length);
    out_.put('\n');
    return;
  }
  LengthNode* node = new_node(length);
  if (node == nullptr) {
    flush_sorted();
    node = new_node(length);
    if (node == nullptr) wordgames::fail(out_, "Error: out of memory.\n");
  }
  std::memcpy(node->line, text, length);
  node->line[length] = 0;
  node->length = length;
  if (length_head_[n] == nullptr)
    length_head_[n] = node;
  else
    length_tail_[n]->next = node;
  length_tail_[n] = node;
}

void Results::flush_length(int n) {
  if (n < 0 || n >= LENGTH_LISTS) return;
  LengthNode* node = length_head_[n];
  while (node != nullptr) {
    LengthNode* next = node->next;
    out_.bytes(node->line, node->length);
    out_.put('\n');
    env_.release(node);
    node = next;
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
