// The anagram test: the letters a word has left after the positional tests
// against the letters, blanks and must-not set of the pattern.
#pragma once

#include "pattern.h"

// Takes the word's letters (0 where consumed) against a fresh copy of the
// pattern's counts in work_counts. A letter taken from its own count becomes
// 0; one covered by a blank or passed over stays. work_counts keeps what
// was not used.
bool test_letter_set(const Pattern& pat, unsigned char* work_counts, unsigned char* letters, int len);
