#include "matcher.h"

#include <cstring>

namespace wordgames::pexa {

void reset_digit_bindings(DigitBindings& b, bool distinct_digits) {
  std::memset(b.digit_letter, 0, sizeof b.digit_letter);
  if (distinct_digits) std::memset(b.bound_letters, 0, sizeof b.bound_letters);
}

namespace {

// The n items against the letters at `at`, in order, each by its kind. With
// Consume, each letter an item other than a blank matched becomes 0;
// without it the letters stay, and only `b` records the digits bound.
template <bool Consume, class Letter>
bool match_items(const Pattern& pat, DigitBindings& b, bool distinct_digits, const Item* items, int n, Letter* at) {
  for (int i = 0; i < n; ++i) {
    const Item item = items[i];
    Letter letter = at[i];
    switch (item.kind) {
      case ItemKind::blank: continue;
      case ItemKind::literal:
        if (letter != item.code) return false;
        break;
      case ItemKind::set:
        if (!pat.set_maps[item.code].has(letter)) return false;
        break;
      case ItemKind::digit: {
        wordlist::Code& bound = b.digit_letter[item.code];
        if (bound == 0) {
          if (distinct_digits) {
            if (b.is_bound(letter)) return false;
            b.add_bound(letter);
          }
          bound = letter;
        } else if (letter != bound) {
          return false;
        }
        break;
      }
    }
    if constexpr (Consume) at[i] = 0;
  }
  return true;
}

// Whether the items would match at `at`, changing nothing: without digit
// items nothing is bound, and a component with digits binds them on a copy.
template <class Letter>
bool component_fits(const Pattern& pat, DigitBindings& b, bool distinct_digits, bool has_digit, const Item* items,
                    int n, Letter* at) {
  if (!has_digit) return match_items<false>(pat, b, distinct_digits, items, n, at);
  DigitBindings trial = b;
  return match_items<false>(pat, trial, distinct_digits, items, n, at);
}

// The offset of the first later item that repeats a digit first item, so
// that places where the two letters differ are passed over; 0 for none.
int first_repeat(const Item* items, int n) {
  if (items[0].kind != ItemKind::digit) return 0;
  for (int j = 1; j < n; ++j)
    if (items[j] == items[0]) return j;
  return 0;
}

}  // namespace

template <class Letter>
bool match_component(const Pattern& pat, DigitBindings& b, bool distinct_digits, int k, Letter* at) {
  return match_items<true>(pat, b, distinct_digits, pat.component(k), pat.comp_len[k], at);
}

template <class Letter>
bool find_middle(const Pattern& pat, DigitBindings& b, bool distinct_digits, Letter* letters, int len) {
  if (pat.star_count <= 1) return true;
  int p = pat.comp_len[0];
  int rest = pat.middle_len;  // items of this and the later middle components
  for (int k = 1; k < pat.star_count; ++k) {
    const Item* items = pat.component(k);
    int n = pat.comp_len[k];
    int last = len - pat.suffix_len - rest;
    rest -= n;
    if (n == 0) continue;  // an empty component fits at once where it is

    // Each place is tried without changing anything, so a failed try needs
    // no undoing; the first item passes most places over at one look, by
    // its kind. The leftmost place that fits takes the component.
    bool has_digit = pat.comp_has_digit[k];
    int repeat = has_digit ? first_repeat(items, n) : 0;
    auto leftmost = [&pat, &b, distinct_digits, letters, items, n, has_digit, repeat, from = p,
                     last](auto first_admits) {
      for (int q = from; q <= last; ++q) {
        if (!first_admits(letters[q])) continue;
        if (n == 1 && !has_digit) return q;  // the look was the whole test
        if (repeat != 0 && letters[q] != letters[q + repeat]) continue;
        if (component_fits(pat, b, distinct_digits, has_digit, items, n, letters + q)) return q;
      }
      return -1;
    };
    int q = -1;
    const Item first = items[0];
    switch (first.kind) {
      case ItemKind::literal: q = leftmost([&](Letter letter) { return letter == first.code; }); break;
      case ItemKind::set: q = leftmost([&](Letter letter) { return pat.set_maps[first.code].has(letter); }); break;
      case ItemKind::digit:
        if (wordlist::Code bound = b.digit_letter[first.code]; bound != 0) {
          q = leftmost([bound](Letter letter) { return letter == bound; });
          break;
        }
        [[fallthrough]];  // a digit not bound yet takes any letter, as a blank does
      case ItemKind::blank: q = leftmost([](Letter) { return true; }); break;
    }
    if (q < 0) return false;
    match_component(pat, b, distinct_digits, k, letters + q);  // consumes and binds
    p = q + n;
  }
  return true;
}

template bool match_component(const Pattern&, DigitBindings&, bool, int, unsigned char*);
template bool match_component(const Pattern&, DigitBindings&, bool, int, wordlist::Code*);
template bool find_middle(const Pattern&, DigitBindings&, bool, unsigned char*, int);
template bool find_middle(const Pattern&, DigitBindings&, bool, wordlist::Code*, int);

}  // namespace wordgames::pexa
