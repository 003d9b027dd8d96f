#include "matcher.h"

#include <cstring>

void reset_digit_bindings(DigitBindings& b, bool distinct_digits) {
  std::memset(b.digit_letter, 0, sizeof b.digit_letter);
  if (distinct_digits) std::memset(b.bound_letters, 0, sizeof b.bound_letters);
}

// The items against the letters at `at`, in order, by the rules of the item
// table. With Consume, each letter an item other than '?' matched becomes
// 0; without it the letters stay, and only `b` records the digits bound.
template <bool Consume>
static bool match_items(const Pattern& pat, DigitBindings& b, bool distinct_digits, const unsigned char* items,
                        unsigned char* at) {
  for (; *items != 0; ++items, ++at) {
    unsigned char item = *items;
    unsigned char letter = *at;
    // Blanks and sets by their item bytes, the rest by the table.
    if (item == '?') continue;
    if (item <= MAX_SETS) {
      if (!map_has(pat.set_maps[item], letter)) return false;
    } else if (pat.kind(item) == ItemKind::digit) {
      unsigned char& bound = b.digit_letter[item - '0'];
      if (bound == 0) {
        if (distinct_digits) {
          if (map_has(b.bound_letters, letter)) return false;
          map_add(b.bound_letters, letter);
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

bool match_component(const Pattern& pat, DigitBindings& b, bool distinct_digits, const unsigned char* items,
                     unsigned char* at) {
  return match_items<true>(pat, b, distinct_digits, items, at);
}

// Whether the items would match at `at`, changing nothing: without digit
// items nothing is bound, and a component with digits binds them on a copy.
static bool component_fits(const Pattern& pat, DigitBindings& b, bool distinct_digits, bool has_digit,
                           const unsigned char* items, unsigned char* at) {
  if (!has_digit) return match_items<false>(pat, b, distinct_digits, items, at);
  DigitBindings trial = b;
  return match_items<false>(pat, trial, distinct_digits, items, at);
}

// The offset of the first later item that repeats a digit first item, so
// that places where the two letters differ are passed over; 0 for none.
static int first_repeat(const Pattern& pat, const unsigned char* items) {
  if (!is_digit_item(pat, items[0])) return 0;
  for (int j = 1; items[j] != 0; ++j)
    if (items[j] == items[0]) return j;
  return 0;
}

bool find_middle(const Pattern& pat, DigitBindings& b, bool distinct_digits, unsigned char* letters, int len) {
  if (pat.star_count <= 1) return true;
  int p = pat.comp_len[0];
  int rest = pat.middle_len;  // items of this and the later middle components
  for (int k = 1; k < pat.star_count; ++k) {
    const unsigned char* items = pat.comp_start[k];
    int n = pat.comp_len[k];
    int last = len - pat.suffix_len - rest;
    rest -= n;
    if (n == 0) continue;  // an empty component fits at once where it is

    // Each place is tried without changing anything, so a failed try needs
    // no undoing; a literal first item passes most places over at one
    // comparison. The leftmost place that fits takes the component.
    unsigned char first = items[0];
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
