#include "matcher.h"

#include <cstring>

#include "char_class.h"

void reset_digit_bindings(DigitBindings& b, bool distinct_digits) {
  std::memset(b.digit_letter, 0, sizeof b.digit_letter);
  if (distinct_digits) std::memset(b.bound_letters, 0, sizeof b.bound_letters);
}

bool match_component(const Pattern& pat, DigitBindings& b, bool distinct_digits,
                     const unsigned char* items, unsigned char* at) {
  for (; *items != 0; ++items, ++at) {
    unsigned char item = *items;
    unsigned char letter = *at;
    if (item == '?') continue;
    if (item <= MAX_SETS) {
      if (!map_has(pat.set_maps[item], letter)) return false;
    } else if (char_class[item] & CLS_DIGIT) {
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
    *at = 0;
  }
  return true;
}

bool find_middle(const Pattern& pat, DigitBindings& b, bool distinct_digits, unsigned char* letters,
                 int len) {
  if (pat.star_count <= 1) return true;
  int p = pat.comp_len[0];
  int rest = pat.middle_len;  // items of this and the later middle components
  for (int k = 1; k < pat.star_count; ++k) {
    const unsigned char* items = pat.comp_start[k];
    int n = pat.comp_len[k];
    int last = len - pat.suffix_len - rest;
    rest -= n;
    if (n == 0) continue;  // an empty component fits at once where it is

    DigitBindings saved;
    if (pat.comp_has_digit[k]) saved = b;
    unsigned char first = items[0];
    // A literal first item lets most places be passed over at one comparison.
    bool quick = first != '?' && first > MAX_SETS && !(char_class[first] & CLS_DIGIT) &&
                 (char_class[first] & CLS_LETTER);
    unsigned char window[128];
    int q = p;
    for (;; ++q) {
      if (q > last) return false;
      if (quick) {
        if (letters[q] != first) continue;
        std::memcpy(window, letters + q, static_cast<size_t>(n));
        if (match_component(pat, b, distinct_digits, items + 1, letters + q + 1)) {
          letters[q] = 0;
          break;
        }
      } else {
        std::memcpy(window, letters + q, static_cast<size_t>(n));
        if (match_component(pat, b, distinct_digits, items, letters + q)) break;
      }
      std::memcpy(letters + q, window, static_cast<size_t>(n));
      if (pat.comp_has_digit[k]) b = saved;
    }
    p = q + n;
  }
  return true;
}
