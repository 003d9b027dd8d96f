// Matching the positional part of a pattern: prefix, suffix and the
// components between the stars, with digits bound to letters. A word's
// letters are bytes when all their codes fit one, else codes.
#pragma once

#include "pattern.h"

namespace wordgames::pexa {

// What the digits of a pattern stand for in the current word.
struct DigitBindings {
  wordlist::Code digit_letter[10];  // letter bound to each digit; 0 unbound
  wordlist::CharMap bound_letters;  // letters below 256 bound to some digit

  // A letter that does not fit a byte is bound when some digit holds it.
  bool is_bound(wordlist::Code letter) const {
    if (letter < wordlist::FIRST_WIDE_CODE) return wordlist::map_has(bound_letters, static_cast<unsigned char>(letter));
    for (wordlist::Code bound : digit_letter)
      if (bound == letter) return true;
    return false;
  }
  void add_bound(wordlist::Code letter) {
    if (letter < wordlist::FIRST_WIDE_CODE) wordlist::map_add(bound_letters, static_cast<unsigned char>(letter));
  }
};

void reset_digit_bindings(DigitBindings& b, bool distinct_digits);

// Matches the items of component k against the letters at `at`, consuming
// (setting to 0) each letter an item other than a blank matched. Letters
// and bindings changed before a failing item stay changed.
template <class Letter>
bool match_component(const Pattern& pat, DigitBindings& b, bool distinct_digits, int k, Letter* at);

// Places the middle components, each leftmost after the one before, between
// the prefix and the suffix.
template <class Letter>
bool find_middle(const Pattern& pat, DigitBindings& b, bool distinct_digits, Letter* letters, int len);

}  // namespace wordgames::pexa
