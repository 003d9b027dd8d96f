#include "search.h"

#include "letter_set.h"

namespace {

// The tests of the pattern, in their fixed order. In the normal sense the
// first that fails drops the word; inverted, the first that succeeds does.
bool run_tests(PexaRun& run, unsigned char* letters, int n, bool want) {
  const Pattern& pat = run.pattern;
  bool distinct = run.settings.distinct_digits;
  if (pat.any_digit) reset_digit_bindings(run.bindings, distinct);
  if (pat.comp_len[0] != 0 && match_component(pat, run.bindings, distinct, pat.comp_start[0], letters) != want)
    return false;
  if (pat.suffix_len != 0 && match_component(pat, run.bindings, distinct, pat.comp_start[pat.star_count],
                                             letters + n - pat.suffix_len) != want)
    return false;
  if (pat.middle_len != 0 && find_middle(pat, run.bindings, distinct, letters, n) != want) return false;
  if (pat.need != 0 && test_letter_set(pat, run.work_counts, letters, n) != want) return false;
  return true;
}

}  // namespace

void search_words(PexaRun& run) {
  PexaSettings& s = run.settings;
  const Pattern& pat = run.pattern;
  char text[WORD_BUFFER];
  char letters_buffer[WORD_BUFFER];
  unsigned char* letters = reinterpret_cast<unsigned char*>(letters_buffer);

  if (!s.invert) {
    bool balances = s.show_balances && pat.need != 0;
    while (int n = read_word(run.list, s.min_len, s.max_len, text, letters_buffer)) {
      if (!run_tests(run, letters, n, true)) continue;
      size_t length = static_cast<size_t>(run.list.text_length);
      if (balances) append_balances(pat, run.work_counts, text, length, letters, n);
      emit_word(s, run.held, text, length, n);
    }
    return;
  }

  // Inverted: words too short to match are printed untested, when a star
  // lets the pattern's shortest length be raised above the range.
  int pattern_min = s.min_len;
  if (!s.range_given && pat.star_count > 0) s.min_len = 1;
  while (int n = read_word(run.list, s.min_len, s.max_len, text, letters_buffer)) {
    if (n < pattern_min || run_tests(run, letters, n, false))
      emit_word(s, run.held, text, static_cast<size_t>(run.list.text_length), n);
  }
}
