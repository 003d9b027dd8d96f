// Canonical composition (Unicode's NFC): a letter written as a base letter
// and combining marks, or in Hangul jamo, is the same as the letter written
// precomposed. The tables come from UnicodeData.txt and
// CompositionExclusions.txt through tools/unicode_tables.py, in
// common/unicode_tables.cpp; Hangul syllables compose by rule.
#pragma once
#include <cstdint>

#include "unicode.h"

namespace wordgames::unicode {

// The most code points one code point decomposes to canonically.
inline constexpr int MAX_DECOMPOSITION = 4;

// A stand-in for a byte that is no part of a UTF-8 sequence, beyond every
// code point: it has combining class 0 and composes with nothing, so it
// stays where it is and keeps what is on either side of it apart.
inline constexpr std::uint32_t FIRST_NON_CHARACTER = 0x110000;

namespace detail {

extern const std::uint8_t composition_top[];
extern const std::uint16_t composition_blocks[];
extern const std::uint16_t composition_leaves[];
extern const std::uint32_t composition_records[];
extern const std::uint32_t decompositions[];
extern const int composition_pair_count;
// The pairs that compose, as first << 21 | second, ascending, and what
// each composes to.
extern const std::uint64_t composition_pairs[];
extern const std::uint32_t compositions[];

// Bits 0-7 the combining class, bit 8 composes with the code point before
// it, bit 9 changes on its own (its decomposition is not composed again),
// bits 10-12 the length of its full canonical decomposition (0: none), bits
// 13 and above where that begins in decompositions[].
inline constexpr std::uint32_t COMPOSES_AFTER = 1u << 8, CHANGES_ALONE = 1u << 9;
inline constexpr int DECOMPOSITION_SHIFT = 10, DECOMPOSITION_AT_SHIFT = 13;
inline std::uint32_t composition_record(std::uint32_t code) {
  if (code > 0x10FFFF) code = 0x10FFFF;  // an unassigned code point's answers
  return composition_records[leaf_entry(composition_top, composition_blocks, composition_leaves, code)];
}

}  // namespace detail

// The canonical combining class: 0 for a starter (every letter, digit and
// punctuation), above 0 for the combining marks that canonical ordering
// sorts by it.
inline int combining_class(std::uint32_t code) { return detail::composition_record(code) & 0xFF; }

// Whether a text that holds the code point is composed before it is
// compared: the code point composes with the one before it (a combining
// acute, a Hangul vowel jamo), or its decomposition is not composed again
// (singletons such as U+212B, the angstrom sign, and the exclusions). A
// text without one is its own composition when its marks of classes above
// 0 stand in the order of their classes. No code point below U+0300 is one.
inline bool needs_composition(std::uint32_t code) {
  return (detail::composition_record(code) & (detail::COMPOSES_AFTER | detail::CHANGES_ALONE)) != 0;
}
inline constexpr std::uint32_t FIRST_CHANGING = 0x300;

// Whether `code`, which composes with some code point before it, stays
// itself after `before`: a starter with no decomposition right before it
// that it composes nothing with (a nukta after most consonants).
bool stays_after(std::uint32_t before, std::uint32_t code);

// The quick check of a text against its composition, a code point at a
// time: false once the text read may differ from it, for a code point that
// changes on its own, one that composes with the code point before it, or
// a mark out of the order of combining classes. Made with the code point
// before the text, if any (a stand-in for a byte composes with nothing).
class QuickCheck {
 public:
  explicit QuickCheck(std::uint32_t before = FIRST_NON_CHARACTER) : last_(before) {}
  bool passes(std::uint32_t code) {
    if (code < FIRST_CHANGING) {
      last_ = code;
      last_class_ = 0;
      return true;
    }
    const std::uint32_t record = detail::composition_record(code);
    const int cc = static_cast<int>(record & 0xFF);
    if ((record & detail::CHANGES_ALONE) != 0 || (cc != 0 && cc < last_class_)) return false;
    if ((record & detail::COMPOSES_AFTER) != 0 && !stays_after(last_, code)) return false;
    last_ = code;
    last_class_ = cc;
    return true;
  }

 private:
  std::uint32_t last_;  // the code point before
  int last_class_ = 0;  // its combining class
};

// The code points a text may begin with, written as a letter and the marks
// (or Hangul jamo) that compose with it, and compose to begin with
// `composed`: the first code point of its canonical decomposition and
// what that composes to with some of the others (e and é for é; ᄀ, 가
// and 각 for 각; A and Å for the angstrom sign). At most MAX_BEGINNINGS,
// written to `out`, in no order; returns their count.
inline constexpr int MAX_BEGINNINGS = 1 << (MAX_DECOMPOSITION - 1);
int beginnings_of(std::uint32_t composed, std::uint32_t* out);

// One character of a text to compose: a code point (or a stand-in for a
// byte, FIRST_NON_CHARACTER and above) and the first and last place in the
// text that it stands for, in whatever the caller counts places by.
struct TracedChar {
  std::uint32_t code;
  int first;
  int last;
  std::uint32_t record = 0;  // compose's own: the code point's record, looked up once
};

// Writes the canonical composition of the n characters at `in` to `out`,
// which has room for MAX_DECOMPOSITION * n (and may be null when n is 0),
// and returns its length. Each
// character written covers the places of the characters it was made from:
// from the least first place to the greatest last one.
int compose(const TracedChar* in, int n, TracedChar* out);

}  // namespace wordgames::unicode
