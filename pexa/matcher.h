// Matching the positional part of a pattern: prefix, suffix and the
// components between the stars, with digits bound to letters.
#pragma once

#include "pattern.h"

// A digit item: a back-reference.
inline bool is_digit_item(const Pattern& pat, unsigned char item) { return pat.kind(item) == ItemKind::digit; }

// An item that stands for one letter as it is (not a blank, set or digit);
// the compiler made every such character a letter of the run.
inline bool is_literal_letter(const Pattern& pat, unsigned char item) { return pat.kind(item) == ItemKind::literal; }

// What the digits of a pattern stand for in the current word.
struct DigitBindings {
  unsigned char digit_letter[10];  // letter bound to each digit; 0 unbound
  CharMap bound_letters;           // letters bound to some digit
};

void reset_digit_bindings(DigitBindings& b, bool distinct_digits);

// Matches the NUL-ended items against the letters at `at`, consuming (setting
// to 0) each letter an item other than '?' matched. Letters and bindings
// changed before a failing item stay changed.
bool match_component(const Pattern& pat, DigitBindings& b, bool distinct_digits, const unsigned char* items,
                     unsigned char* at);

// Places the middle components, each leftmost after the one before, between
// the prefix and the suffix.
bool find_middle(const Pattern& pat, DigitBindings& b, bool distinct_digits, unsigned char* letters, int len);
