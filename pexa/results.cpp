#include "results.h"

#include <cstdlib>
#include <cstring>

#include "fail.h"
#include "output.h"

void* (*hold_alloc)(size_t size) = std::malloc;

static void print_line(const char* text, size_t length) {
  out_bytes(text, length);
  out_char('\n');
}

static LengthNode* new_node(size_t length) {
  void* block = hold_alloc(sizeof(LengthNode) + length + 1);
  if (block == nullptr) return nullptr;
  LengthNode* node = static_cast<LengthNode*>(block);
  node->next = nullptr;
  node->line = reinterpret_cast<char*>(node + 1);
  return node;
}

void emit_word(const PexaSettings& settings, HeldLines& held, const char* text, size_t length, int n) {
  if (settings.sort_mode == 0 || (settings.sort_mode == 1 && n == settings.min_len) ||
      (settings.sort_mode == 2 && n == settings.max_len)) {
    print_line(text, length);
    return;
  }
  LengthNode* node = new_node(length);
  if (node == nullptr) {
    flush_sorted(settings, held);
    node = new_node(length);
    if (node == nullptr) fail("Error: out of memory.\n");
  }
  std::memcpy(node->line, text, length + 1);
  node->length = length;
  if (held.length_head[n] == nullptr)
    held.length_head[n] = node;
  else
    held.length_tail[n]->next = node;
  held.length_tail[n] = node;
}

void release_held(HeldLines& held) {
  for (int n = 0; n < LENGTH_LISTS; ++n) {
    for (LengthNode* node = held.length_head[n]; node != nullptr;) {
      LengthNode* next = node->next;
      std::free(node);
      node = next;
    }
    held.length_head[n] = held.length_tail[n] = nullptr;
  }
}

static void flush_length(HeldLines& held, int n) {
  if (n < 0 || n >= LENGTH_LISTS) return;
  LengthNode* node = held.length_head[n];
  while (node != nullptr) {
    LengthNode* next = node->next;
    print_line(node->line, node->length);
    std::free(node);
    node = next;
  }
  held.length_head[n] = held.length_tail[n] = nullptr;
}

void flush_sorted(const PexaSettings& settings, HeldLines& held) {
  if (settings.sort_mode == 1) {
    for (int n = settings.min_len + 1; n <= settings.max_len && n < LENGTH_LISTS; ++n) flush_length(held, n);
  } else if (settings.sort_mode == 2) {
    int top = settings.max_len - 1 < LENGTH_LISTS - 1 ? settings.max_len - 1 : LENGTH_LISTS - 1;
    for (int n = top; n >= settings.min_len; --n) flush_length(held, n);
  }
}

void append_balances(const Pattern& pat, unsigned char* work_counts, char* text, size_t& length, unsigned char* letters,
                     int n) {
  const char* separator = length > 7 ? "\t" : "\t\t";
  bool separated = false;
  auto put = [&](char c) {
    if (length >= MAX_BALANCED_CHARS) fail("Error: buffer overflow.\n");
    text[length++] = c;
  };
  auto separate = [&] {
    if (separated) return;
    for (const char* s = separator; *s; ++s) put(*s);
    separated = true;
  };

  // Only the span of the set ever holds counts.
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
