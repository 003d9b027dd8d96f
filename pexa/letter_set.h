// The anagram test: the letters a word has left after the positional tests
// against the letters, blanks and must-not set of the pattern.
#pragma once

#include <cstring>

#include "pattern.h"

namespace wordgames::pexa {

// The working copy of the pattern's counts for one word.
struct WorkCounts {
  unsigned char narrow[256]{};      // by code; outside the pattern's span always 0
  std::vector<unsigned char> wide;  // beside the pattern's wide_codes
  unsigned char blanks = 0;

  // Takes a fresh copy of the pattern's counts.
  void refill(const Pattern& pat) {
    std::memcpy(narrow + pat.span_lo, pat.letter_counts + pat.span_lo, static_cast<size_t>(pat.span_len));
    if (!pat.wide_counts.empty()) wide = pat.wide_counts;
    blanks = pat.blanks;
  }
  // The count of a letter, null for a letter offered nowhere; bytes have
  // theirs in the table alone ('?' a count of 0: no letter is offered as
  // '?', which writes a blank).
  unsigned char* count_of(const Pattern& pat, wordlist::Code c) {
    if (c < wordlist::FIRST_WIDE_CODE) return &narrow[c];
    int i = pat.wide_index(c);
    return i < 0 ? nullptr : &wide[static_cast<size_t>(i)];
  }
};

// Takes the word's letters (0 where consumed) against a fresh copy of the
// pattern's counts. A letter taken from its own count becomes 0; one covered
// by a blank or passed over stays. The counts keep what was not used.
template <class Letter>
bool test_letter_set(const Pattern& pat, WorkCounts& counts, Letter* letters, int len);

}  // namespace wordgames::pexa
