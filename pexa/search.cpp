#include "search.h"

#include <cstring>

#include "balances.h"
#include "utf8.h"

namespace wordgames::pexa {

namespace {

// The tests of the pattern, in their fixed order. In the normal sense the
// first that fails drops the word; inverted, the first that succeeds does.
template <class Letter>
bool run_tests(Search& s, Letter* letters, int n, bool want) {
  const Pattern& pat = s.pat;
  bool distinct = s.settings.distinct_digits;
  if (pat.any_digit) reset_digit_bindings(s.bindings, distinct);
  if (pat.comp_len[0] != 0 && match_component(pat, s.bindings, distinct, 0, letters) != want) return false;
  if (pat.suffix_len != 0 &&
      match_component(pat, s.bindings, distinct, pat.star_count, letters + n - pat.suffix_len) != want)
    return false;
  if (pat.middle_len != 0 && find_middle(pat, s.bindings, distinct, letters, n) != want) return false;
  if (pat.need != NO_LETTER_SET && test_letter_set(pat, s.counts, letters, n) != want) return false;
  return true;
}

// Whether a word of the length window can fail the pattern. A blank takes
// any letter, and the window already holds the positional part's length,
// so a pattern of blanks and stars alone asks for the words of its window:
// `?????` is read as `5` is (Hebrew, 13.1 instructions a byte through the
// tests against 7.9 copied).
bool has_tests(const Pattern& pat) {
  if (pat.need != NO_LETTER_SET) return true;
  for (const Item& item : pat.items)
    if (item.kind != ItemKind::blank) return true;
  return false;
}

// A word's letters to test: the tests consume them, so they work on a copy,
// bytes or codes as the word holds them.
struct TestLetters {
  unsigned char narrow[wordlist::LETTERS_ROOM];
  wordlist::Code wide[WORD_BUFFER];

  // The copy of a word's n letters, in the buffer of their kind.
  unsigned char* copy(const unsigned char* letters, int n) {
    for (int i = 0; i < n; i += 16) std::memcpy(narrow + i, letters + i, 16);
    return narrow;
  }
  wordlist::Code* copy(const wordlist::Code* letters, int n) {
    std::memcpy(wide, letters, static_cast<size_t>(n) * sizeof(wordlist::Code));
    return wide;
  }
};

// Runs the tests on a copy of the word's letters.
bool passes(Search& s, TestLetters& t, const wordlist::Word& word, bool want) {
  return word.with_letters([&](const auto* held) { return run_tests(s, t.copy(held, word.count), word.count, want); });
}

// Prints a word that passed with its balances appended: the letters the
// tests left in `left`, of the kind the word holds.
template <class Letter>
void emit_balanced(Search& s, const wordlist::Word& word, Letter* left) {
  BalancedLine line;
  std::memcpy(line.text, word.text, word.text_length);
  line.length = word.text_length;
  line.chars = word.text_chars;
  const auto* text = reinterpret_cast<const unsigned char*>(word.text);
  if (s.legacy_bytes != nullptr && !wordgames::is_utf8(text, text + word.text_length)) line.code_page = s.legacy_bytes;
  append_balances(s.pat, s.counts, line, left, word.count);
  s.results.emit_word(line.text, line.length, word.count);
}

}  // namespace

void search_words(Search& s) {
  const PexaSettings& settings = s.settings;
  const Pattern& pat = s.pat;
  wordlist::Word word;
  TestLetters letters;
  bool tests = has_tests(pat);

  if (!pat.invert && !tests && settings.sort_mode == SortMode::list_order) {
    // Every word of the range, as it comes.
    wordlist::WordSink printer{
        &s.results, [](void* results, std::string_view lines) { static_cast<Results*>(results)->print_lines(lines); },
        [](void* results, std::string_view text) {
          static_cast<Results*>(results)->print_word(text.data(), text.size());
        }};
    s.reader.copy_words(printer);
    return;
  }
  if (!pat.invert) {
    bool balances = settings.show_balances && pat.need != NO_LETTER_SET;
    while (s.reader.next(word)) {
      if (!tests) {
        s.results.emit_word(word.text, word.text_length, word.count);
        continue;
      }
      word.with_letters([&](const auto* held) {
        auto* left = letters.copy(held, word.count);
        if (!run_tests(s, left, word.count, true)) return;
        if (balances)
          emit_balanced(s, word, left);
        else
          s.results.emit_word(word.text, word.text_length, word.count);
      });
    }
    return;
  }

  // Inverted: the words read that are too short to match are printed
  // untested.
  const int pattern_min = pat.window.min_len;
  while (s.reader.next(word)) {
    if (word.count >= pattern_min && !passes(s, letters, word, false)) continue;
    s.results.emit_word(word.text, word.text_length, word.count);
  }
}

}  // namespace wordgames::pexa
