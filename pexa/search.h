// The search loop: each word of the list through the pattern's tests.
#pragma once

#include "letter_set.h"
#include "matcher.h"
#include "pattern.h"
#include "results.h"
#include "settings.h"
#include "word_reader.h"

namespace wordgames::pexa {

// What a search works on (the difference search too).
struct Search {
  const PexaSettings& settings;
  const Pattern& pat;
  wordlist::WordReader& reader;
  Results& results;  // prints the words found
  DigitBindings bindings{};
  WorkCounts counts;  // the letter-set test's copy of the counts
  // The run's legacy code page (Env::legacy_bytes): a word whose text is
  // not UTF-8 was read in it, and its balances are written in it too.
  const std::uint32_t* legacy_bytes = nullptr;
};

// Every word of the list through the tests, in the normal or the inverted
// sense, each found word to the results.
void search_words(Search& search);

}  // namespace wordgames::pexa
