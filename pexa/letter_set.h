// The anagram test: the letters a word has left after the positional tests
// against the letters, blanks and must-not set of the pattern.
#pragma once

#include "pattern.h"

// The working copy of the pattern's counts for one word.
struct WorkCounts {
  unsigned char narrow[256]{};      // by code; outside the pattern's span always 0
  std::vector<unsigned char> wide;  // beside the pattern's wide_codes
};

// Takes the word's letters (0 where consumed) against a fresh copy of the
// pattern's counts. A letter taken from its own count becomes 0; one covered
// by a blank or passed over stays. The counts keep what was not used.
template <class Letter>
bool test_letter_set(const Pattern& pat, WorkCounts& counts, Letter* letters, int len);
