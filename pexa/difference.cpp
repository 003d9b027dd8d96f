#include "difference.h"

#include <cstring>

namespace wordgames::pexa {

namespace {

// Whether the word's letter is the one the pattern's word has at its place;
// a blank there takes any letter.
bool same_letter(Item position, wordlist::Code letter) {
  switch (position.kind) {
    case ItemKind::blank: return true;
    case ItemKind::literal: return letter == position.code;
    case ItemKind::set:
    case ItemKind::digit: break;  // the compiler gives a word to differ from neither
  }
  return false;
}

// Whether the word's letters differ from the pattern's word in exactly
// diff_count positions, each differing letter allowed by the letter set.
template <class Letter>
bool differs_as_asked(Search& s, const Letter* letters, int len) {
  const Pattern& pat = s.pat;
  WorkCounts& counts = s.counts;
  unsigned char& wild = counts.blanks;
  if (pat.need != NO_LETTER_SET) counts.refill(pat);
  const Item* pattern_word = pat.items.data();
  int differences = 0;
  for (int i = len - 1; i >= 0; --i) {
    wordlist::Code w = letters[i];
    if (same_letter(pattern_word[i], w)) continue;
    if (pat.need != NO_LETTER_SET) {
      unsigned char* count = counts.count_of(pat, w);
      if (count != nullptr && *count > 0)
        --*count;
      else if (wild > 0)
        --wild;
      else
        return false;
    }
    if (++differences > s.pat.diff_count) return false;
  }
  return differences == s.pat.diff_count;
}

}  // namespace

void difference_search(Search& s) {
  wordlist::Word word;
  while (s.reader.next(word)) {
    bool found = word.with_letters([&](const auto* held) { return differs_as_asked(s, held, word.count); });
    if (found) s.results.print_word(word.text, word.text_length);
  }
}

}  // namespace wordgames::pexa
