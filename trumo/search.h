// The search for the sets of candidates that use the whole letters set,
// each handed to the printer as it is found.
#pragma once

#include "letters.h"
#include "memo.h"
#include "progress.h"
#include "run.h"
#include "settings.h"
#include "writer.h"

namespace wordgames::trumo {

// The search's room, one block of the run's allocator: the chain as
// tables by place (its words, their lengths and counts, their order by
// letters), the words grouped by equal counts and listed by letter, and
// room for the steps of one state. What the search remembers as it goes
// takes blocks of its own from the same allocator (memo.h).
struct SearchSpace {
  explicit SearchSpace(const wordgames::Env& env) : allocate(env.allocate), release(env.release) {}
  SearchSpace(const SearchSpace&) = delete;
  SearchSpace& operator=(const SearchSpace&) = delete;
  ~SearchSpace() {
    if (block != nullptr) release(block);
  }

  void* block = nullptr;
  void* (*allocate)(std::size_t size);
  void (*release)(void* block);

  int chain_size = 0;                 // candidates in the chain; a place is an index into it
  const Candidate** words = nullptr;  // the candidate at each place
  const char* texts = nullptr;        // their texts one after another, then room to read a block beyond
  int* text_at = nullptr;             // where each place's text begins in them
  uint64_t* counts = nullptr;         // its PackedCounts, count_words words at each place
  unsigned char* beyond = nullptr;    // the letters it needs of the wild letters
  int* length = nullptr;              // its letter count
  int* rank = nullptr;                // its place in the order of letters; equal letters, equal rank
  uint64_t* has = nullptr;            // the letters it has, as the guard bits of their fields
  int* all = nullptr;                 // every place, in order
  int* lists = nullptr;               // a list of places for each depth of a set
  // The candidates grouped by equal counts, for the word that ends a set:
  // a hash table of groups, each group its places.
  int* table = nullptr;  // group + 1 at each entry; 0: empty
  uint64_t table_mask = 0;
  int* group_start = nullptr;  // a group's first member; groups + 1 entries
  int* members = nullptr;      // the places of each group, ascending
  // For each slot the places of the candidates that have its letter,
  // ascending.
  int* slot_start = nullptr;  // a slot's first entry in slot_members; slots + 1 entries
  int* slot_members = nullptr;
  int* found = nullptr;   // room for the last words of a set that take wild letters
  Step* steps = nullptr;  // room for the steps of one state, a place each
};

// What the search works on.
struct SetSearch {
  const TrumoSettings& settings;
  LetterSet& letters;
  const CandidateTables& tables;
  SearchSpace& space;
  wordgames::Writer& out;  // where the search's printer writes the sets
  Progress* progress;      // told how the search goes; nullptr: nobody asks
};

// Takes, before the search, its room: the tables by place, the groups and
// the lists by letter. Running out of memory ends the run.
void prepare_search(SetSearch& search, const wordgames::Env& env);

// Finds every set of candidates, in chain order, that uses the whole
// letters set and matches the word count or the word lengths, and hands
// each to a printer (set_printer.h) as it is found. What it remembers
// takes memory within caps (memo.h); where memory runs short it remembers
// less and finds the same sets.
void search_sets(SetSearch& search);

}  // namespace wordgames::trumo
