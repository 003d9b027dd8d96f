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

void append_balances(const Pattern& pat, unsigned char* work_counts, char* text, size_t& length, unsigned char* letters,
                     int n, wordgames::Writer& out) {
  const char* separator = length > 7 ? "\t" : "\t\t";
  bool separated = false;
  auto put = [&](char c) {
    if (length >= MAX_BALANCED_CHARS) wordgames::fail(out, "Error: buffer overflow.\n");
    text[length++] = c;
  };
  auto separate = [&] {
    if (separated) return;
    for (const char* s = separator; *s; ++s) put(*s);
    separated = true;
  };

  // Only the span of the set ever holds counts. A count of 128 or more is
  // passed over and left as it is.
  for (int c = pat.span_lo; c < pat.span_lo + pat.span_len; ++c) {
    signed char count = static_cast<signed char>(work_counts[c]);
    if (count <= 0) continue;
    if (!separated) {
      separate();
      put('-');
    }
    for (int i = 0; i < count; ++i) put(static_cast<char>(c));
    work_counts[c] = 0;
  }

  // Insertion sort: a word has at most 98 letters.
  for (int i = 1; i < n; ++i) {
    unsigned char c = letters[i];
    int j = i;
    for (; j > 0 && letters[j - 1] > c; --j) letters[j] = letters[j - 1];
    letters[j] = c;
  }
  bool plus = false;
  for (int i = 0; i < n; ++i) {
    if (letters[i] == 0) continue;
    separate();
    if (!plus) {
      put('+');
      plus = true;
    }
    put(static_cast<char>(letters[i]));
  }
  text[length] = 0;
}
