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

// Whether the items would match at `at`, changing nothing: the digits
// this try binds are kept in a list of its own.
static bool component_fits(const Pattern& pat, const DigitBindings& b, bool distinct_digits,
                           const unsigned char* items, const unsigned char* at) {
  unsigned char new_digit[10], new_letter[10];
  int new_count = 0;
  for (; *items != 0; ++items, ++at) {
    unsigned char item = *items;
    unsigned char letter = *at;
    if (item == '?') continue;
    if (item <= MAX_SETS) {
      if (!map_has(pat.set_maps[item], letter)) return false;
    } else if (char_class[item] & CLS_DIGIT) {
      int d = item - '0';
      unsigned char bound = b.digit_letter[d];
      for (int i = 0; bound == 0 && i < new_count; ++i)
        if (new_digit[i] == d) bound = new_letter[i];
      if (bound == 0) {
        if (distinct_digits) {
          if (map_has(b.bound_letters, letter)) return false;
          for (int i = 0; i < new_count; ++i)
            if (new_letter[i] == letter) return false;
        }
        new_digit[new_count] = static_cast<unsigned char>(d);
        new_letter[new_count++] = letter;
      } else if (letter != bound) {
        return false;
      }
    } else if (letter != item) {
      return false;
    }
  }
  return true;
}

// The offset of the first later item that repeats a digit first item, so
// that places where the two letters differ are passed over; 0 for none.
static int first_repeat(const unsigned char* items) {
  if (!(char_class[items[0]] & CLS_DIGIT) || items[0] <= MAX_SETS) return 0;
  for (int j = 1; items[j] != 0; ++j)
    if (items[j] == items[0]) return j;
  return 0;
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

    // Each place is tried without changing anything, so a failed try needs
    // no undoing; a literal first item passes most places over at one
    // comparison. The leftmost place that fits takes the component.
    unsigned char first = items[0];
    bool quick = first != '?' && first > MAX_SETS && !(char_class[first] & CLS_DIGIT) &&
                 (char_class[first] & CLS_LETTER);
    int repeat = quick || !pat.comp_has_digit[k] ? 0 : first_repeat(items);
    int q = p;
    for (;; ++q) {
      if (q > last) return false;
      if (quick && letters[q] != first) continue;
      if (repeat != 0 && letters[q] != letters[q + repeat]) continue;
      if (component_fits(pat, b, distinct_digits, items, letters + q)) break;
    }
    match_component(pat, b, distinct_digits, items, letters + q);  // consumes and binds
    p = q + n;
  }
  return true;
}
