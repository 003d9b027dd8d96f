// The anagram balances -b appends to a word.
#pragma once
#include <cstddef>
#include <cstdint>

#include "letter_set.h"
#include "pattern.h"
#include "text_limits.h"

namespace wordgames::pexa {

// Room for a line with its balances: its characters in the longest
// encoding, and a zero.
constexpr int BALANCED_LINE_ROOM = wordgames::MAX_CHAR_BYTES * MAX_BALANCED_CHARS + 1;

// A word's text being extended: its bytes and its count of characters.
struct BalancedLine {
  char text[BALANCED_LINE_ROOM];
  size_t length;  // bytes
  int chars;      // characters
  // The legacy code page the text is in, where it was read in one, in
  // which the balances are written too; null: UTF-8 (or bytes).
  const std::uint32_t* code_page = nullptr;
};

// Appends to the line what the letter-set test left: the unused letters of
// the set after a hyphen, the word's letters it did not account for after
// a plus sign. Empties the positive counts and sorts `letters`. A line that
// would grow beyond MAX_BALANCED_CHARS characters ends the run.
template <class Letter>
void append_balances(const Pattern& pat, WorkCounts& counts, BalancedLine& line, Letter* letters, int n);

}  // namespace wordgames::pexa
