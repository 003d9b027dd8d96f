// The search for the sets of candidates that use the whole letters set, and
// the printing of each set as it is found.
#pragma once

#include "letters.h"
#include "run.h"
#include "settings.h"
#include "writer.h"

// One word of a search list: the candidate with a copy of what the list
// tests, so that a pass over the list reads only the list.
struct ListEntry {
  uint64_t once;  // the word's LetterBits, laid out to fill 32 bytes
  uint64_t twice;
  const Candidate* word;
  int letter_count;
  bool exact;
};

// The search's room, one block of the run's allocator: the chain as a
// table, then the chain as places in it, then the list of each depth.
class SearchSpace {
 public:
  SearchSpace(const wordgames::Env& env) : release_(env.release) {}
  SearchSpace(const SearchSpace&) = delete;
  SearchSpace& operator=(const SearchSpace&) = delete;
  ~SearchSpace() {
    if (entries != nullptr) release_(entries);
  }

  ListEntry* entries = nullptr;  // the chain as a table; the block's start
  int* places = nullptr;         // the chain as places in `entries`, then the lists
  int chain_size = 0;            // candidates in the chain

 private:
  void (*release_)(void* block);
};

// What the search works on.
struct SetSearch {
  const TrumoSettings& settings;
  LetterSet& letters;
  const CandidateTables& tables;
  SearchSpace& space;
  wordgames::Writer& out;
  const Candidate* set_words[MAX_LETTERS]{};  // the word chosen at each depth
};

// Takes, before the search, the room for the lists of fitting candidates:
// one list per depth, each at most as long as the chain. Running out of
// memory ends the run.
void prepare_search(SetSearch& search, const wordgames::Env& env);

// Prints every set of candidates, in chain order, that uses the whole
// letters set and matches the word count or the word lengths, each set as
// it is found. Allocates nothing; leaves the letters as it found them.
void search_sets(SetSearch& search);

// Prints the words chosen at depths 0 to `last` as one line: alphabetically
// under -s, in the order of the word lengths when they are given.
void print_set(const SetSearch& search, int last);
