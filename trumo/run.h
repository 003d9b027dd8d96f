// Everything one run of trumo works on, and the run itself.
#pragma once

#include "letters.h"
#include "settings.h"
#include "word_reader.h"

struct TrumoRun {
  TrumoSettings settings;
  LetterSet letters;
  CandidateTables tables;
  const Candidate* set_words[MAX_LETTERS];  // the word chosen at each depth of the search
  struct ListEntry* words;                  // the chain as a table, for the search; one block with `lists`
  int* lists;                               // the chain as places in it, then the search's list for each depth
  int chain_size;                           // candidates in the chain
  WordList list;
};

// Runs trumo with these arguments; it ends through end_run, never returns.
[[noreturn]] void trumo_main(int argc, char** argv);
