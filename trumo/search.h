// The search for the sets of candidates that use the whole letters set, and
// the printing of each set as it is found.
#pragma once

#include "run.h"

// One word of a search list: the candidate with a copy of what the list
// tests, so that a pass over the list reads only the list.
struct ListEntry {
  uint64_t once;  // the word's LetterBits, laid out to fill 32 bytes
  uint64_t twice;
  const Candidate* word;
  int letter_count;
  bool exact;
};

// Takes, before the search, the room for the lists of fitting candidates:
// one list per depth, each at most as long as the chain. Running out of
// memory ends the run.
void prepare_search(TrumoRun& run);

// Prints every set of candidates, in chain order, that uses the whole
// letters set and matches the word count or the word lengths, each set as
// it is found. Allocates nothing; leaves the letters as it found them.
void search_sets(TrumoRun& run);

// Prints the words chosen at depths 0 to `last` as one line: alphabetically
// under -s, in the order of the word lengths when they are given.
void print_set(const TrumoRun& run, int last);
