// Printing the words found: at once, or held by length for -s and -S, with
// their anagram balances under -b.
#pragma once
#include <cstddef>

#include "pattern.h"
#include "run.h"
#include "settings.h"
#include "writer.h"

constexpr int LENGTH_LISTS = 100;

// One held line, in a block of its own.
struct LengthNode {
  LengthNode* next;  // the next held line of the same length
  char* line;        // the text to print, in the same block
  size_t length;     // its characters (NUL bytes may be among them)
};

// Where the words found go: straight to the output, or held in lists by
// letter count until flush_sorted. Held lines come from the run's
// allocator; what is still held when the run ends is released unprinted.
class Results {
 public:
  Results(const PexaSettings& settings, const wordgames::Env& env, wordgames::Writer& out)
      : settings_(settings), env_(env), out_(out) {}
  Results(const Results&) = delete;
  Results& operator=(const Results&) = delete;
  ~Results();

  // Prints the line (`length` characters) at once or holds it for its
  // letter count n. When memory runs out, the held lines are printed and
  // holding starts afresh; a second failure ends the run.
  void emit_word(const char* text, size_t length, int n);

  // Prints and releases every held line in the order of sort_mode.
  void flush_sorted();

 private:
  LengthNode* new_node(size_t length);
  void flush_length(int n);

  const PexaSettings& settings_;
  const wordgames::Env& env_;
  wordgames::Writer& out_;
  LengthNode* length_head_[LENGTH_LISTS]{};
  LengthNode* length_tail_[LENGTH_LISTS]{};
};
