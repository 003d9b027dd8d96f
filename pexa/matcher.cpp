#include "matcher.h"

#include <cstring>

void reset_digit_bindings(DigitBindings& b, bool distinct_digits) {
  std::memset(b.digit_letter, 0, sizeof b.digit_letter);
  if (distinct_digits) std::memset(b.bound_letters, 0, sizeof b.bound_letters);
}

namespace {

// The items against the letters at `at`, in order, by the rules of the item
// table. With Consume, each letter an item other than '?' matched becomes
// 0; without it the letters stay, and only `b` records the digits bound.
template <bool Consume, class Letter>
bool match_items(const Pattern& pat, DigitBindings& b, bool distinct_digits, const Code* items, Letter* at) {
  for (; *items != 0; ++items, ++at) {
    Code item = *items;
    Letter letter = *at;
    // Blanks and sets by their items, the rest by the kinds of digits.
    if (item == BLANK) continue;
    if (item <= MAX_SETS) {
      if (!pat.set_maps[item].has(letter)) return false;
    } else if (item - '0' < 10 && pat.digit_item[item - '0']) {
      Code& bound = b.digit_letter[item - '0'];
      if (bound == 0) {
        if (distinct_digits) {
          if (b.is_bound(letter)) return false;
          b.add_bound(letter);
        }
        bound = letter;
      } else if (letter != bound) {
        return false;
      }
    } else if (letter != item) {
      return false;
    }
    if constexpr (Consume) *at = 0;
  }
  return true;
}

// Whether the items would match at `at`, changing nothing: without digit
// items nothing is bound, and a component with digits binds them on a copy.
template <class Letter>
bool component_fits(const Pattern& pat, DigitBindings& b, bool distinct_digits, bool has_digit, const Code* items,
                    Letter* at) {
  if (!has_digit) return match_items<false>(pat, b, distinct_digits, items, at);
  DigitBindings trial = b;
  return match_items<false>(pat, trial, distinct_digits, items, at);
}

// The offset of the first later item that repeats a digit first item, so
// that places where the two letters differ are passed over; 0 for none.
int first_repeat(const Pattern& pat, const Code* items) {
  if (pat.kind(items[0]) != ItemKind::digit) return 0;
  for (int j = 1; items[j] != 0; ++j)
    if (items[j] == items[0]) return j;
  return 0;
}

}  // namespace

template <class Letter>
bool match_component(const Pattern& pat, DigitBindings& b, bool distinct_digits, const Code* items, Letter* at) {
  return match_items<true>(pat, b, distinct_digits, items, at);
}

template <class Letter>
bool find_middle(const Pattern& pat, DigitBindings& b, bool distinct_digits, Letter* letters, int len) {
  if (pat.star_count <= 1) return true;
  int p = pat.comp_len[0];
  int rest = pat.middle_len;  // items of this and the later middle components
  for (int k = 1; k < pat.star_count; ++k) {
    const Code* items = pat.component(k);
    int n = pat.comp_len[k];
    int last = len - pat.suffix_len - rest;
    rest -= n;
    if (n == 0) continue;  // an empty component fits at once where it is

    // Each place is tried without changing anything, so a failed try needs
    // no undoing; a literal first item passes most places over at one
    // comparison. The leftmost place that fits takes the component.
    Code first = items[0];
    bool quick = is_literal_letter(pat, first);
    bool has_digit = pat.comp_has_digit[k];
    int repeat = has_digit ? first_repeat(pat, items) : 0;
    int q = p;
    for (;; ++q) {
      if (q > last) return false;
      if (quick && letters[q] != first) continue;
      if (repeat != 0 && letters[q] != letters[q + repeat]) continue;
      if (component_fits(pat, b, distinct_digits, has_digit, items, letters + q)) break;
    }
    match_component(pat, b, distinct_digits, items, letters + q);  // consumes and binds
    p = q + n;
  }
  return true;
}

template bool match_component(const Pattern&, DigitBindings&, bool, const Code*, unsigned char*);
template bool match_component(const Pattern&, DigitBindings&, bool, const Code*, Code*);
template bool find_middle(const Pattern&, DigitBindings&, bool, unsigned char*, int);
template bool find_middle(const Pattern&, DigitBindings&, bool, Code*, int);
