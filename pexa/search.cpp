#include "search.h"

#include <cstring>

#include "letter_set.h"

namespace {

// The tests of the pattern, in their fixed order. In the normal sense the
// first that fails drops the word; inverted, the first that succeeds does.
bool run_tests(Search& s, unsigned char* letters, int n, bool want) {
  const Pattern& pat = s.pat;
  bool distinct = s.settings.distinct_digits;
  if (pat.any_digit) reset_digit_bindings(s.bindings, distinct);
  if (pat.comp_len[0] != 0 && match_component(pat, s.bindings, distinct, pat.comp_start[0], letters) != want)
    return false;
  if (pat.suffix_len != 0 &&
      match_component(pat, s.bindings, distinct, pat.comp_start[pat.star_count], letters + n - pat.suffix_len) != want)
    return false;
  if (pat.middle_len != 0 && find_middle(pat, s.bindings, distinct, letters, n) != want) return false;
  if (pat.need != NO_LETTER_SET && test_letter_set(pat, s.work_counts, letters, n) != want) return false;
  return true;
}

// Copies a word's letters 16 bytes at a time (both sides have room for it).
inline void copy_letters(unsigned char* to, const unsigned char* from, int n) {
  for (int i = 0; i < n; i += 16) std::memcpy(to + i, from + i, 16);
}

bool has_tests(const Pattern& pat) {
  return pat.comp_len[0] != 0 || pat.suffix_len != 0 || pat.middle_len != 0 || pat.need != NO_LETTER_SET;
}

}  // namespace

void search_words(Search& s) {
  PexaSettings& settings = s.settings;
  const Pattern& pat = s.pat;
  Word word;
  // The tests consume letters; they work on a copy. So do the balances on
  // the text.
  unsigned char letters[LETTERS_ROOM];
  char text[WORD_BUFFER];
  bool tests = has_tests(pat);

  if (!settings.invert) {
    bool balances = settings.show_balances && pat.need != NO_LETTER_SET;
    while (s.reader.next(settings.min_len, settings.max_len, word)) {
      int n = word.count;
      if (tests) {
        copy_letters(letters, word.letters, n);
        if (!run_tests(s, letters, n, true)) continue;
      }
      if (balances) {
        size_t length = word.text_length;
        std::memcpy(text, word.text, length);
        append_balances(pat, s.work_counts, text, length, letters, n, s.out);
        s.results.emit_word(text, length, n);
      } else {
        s.results.emit_word(word.text, word.text_length, n);
      }
    }
    return;
  }

  // Inverted: words too short to match are printed untested, when a star
  // lets the pattern's shortest length be raised above the range.
  int pattern_min = settings.min_len;
  if (!settings.range_given && pat.star_count > 0) settings.min_len = 1;
  while (s.reader.next(settings.min_len, settings.max_len, word)) {
    int n = word.count;
    if (n >= pattern_min) {
      copy_letters(letters, word.letters, n);
      if (!run_tests(s, letters, n, false)) continue;
    }
    s.results.emit_word(word.text, word.text_length, n);
  }
}
