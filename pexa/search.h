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
};

// Every word of the list through the tests, in the normal or the inverted
// sense, each found word to the results.
void search_words(Search& search);

}  // namespace wordgames::pexa
