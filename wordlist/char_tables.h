// The character classes and the folding a run reads its words with.
#pragma once

#include <cstdint>

#include "code_set.h"
#include "letter_code.h"
#include "unicode.h"

namespace wordgames::wordlist {

enum : unsigned char {
  CLS_LETTER = 1,  // copied (folded) into a word's letters and counted
  CLS_DIGIT = 2,   // a decimal digit: numbers on the command line, back-references
  CLS_SKIP = 4,    // passed over before the first kept character of a line
  CLS_TRIM = 8,    // removed from the end of the kept text
};

// The flags and the comparison form of every code. A run builds its tables
// before its first word and hands them to the reader and the matchers;
// nothing changes them while words are read. The codes that fit a byte
// (ASCII and single bytes) have a table entry each; a decoded character
// above ASCII is a letter when Unicode makes it a letter or a mark, or the
// run made it one, and punctuation (skipped and trimmed) else.
struct CharTables {
  unsigned char char_class[256];
  unsigned char fold_map[256];
  CodeSet made_letters;       // decoded characters the run made letters
  bool fold_case = true;      // decoded characters fold by Unicode's simple case folding
  bool base_letters = false;  // and compare by their base letters (accents ignored)

  unsigned char class_of(Code c) const { return c < FIRST_WIDE_CODE ? char_class[c] : wide_class(c); }
  Code fold(Code c) const { return c < FIRST_WIDE_CODE ? fold_map[c] : wide_fold(c); }
  bool has(Code c, unsigned char flag) const { return (class_of(c) & flag) != 0; }
  bool is_letter(unsigned char c) const { return has(c, CLS_LETTER); }
  // Compares case as it is, in the byte table and beyond it alike.
  void keep_case();

  unsigned char wide_class(Code c) const;
  Code wide_fold(Code c) const { return code_of_char(folded_point(code_point_of(c))); }
  // The code point a decoded character above ASCII compares as.
  std::uint32_t folded_point(std::uint32_t cp) const {
    if (fold_case && base_letters) return wordgames::unicode::folded_base_letter(cp);
    if (fold_case) return wordgames::unicode::fold(cp);
    return base_letters ? wordgames::unicode::base_letter(cp) : cp;
  }
};

// What the digits are: back-references that are no letters of a word, or
// letters like any other.
enum class Digits { not_letters, letters };

// The start-up tables: A to Z fold to a to z; every code above 127 is a
// letter of its own.
CharTables initial_tables(Digits digits);

}  // namespace wordgames::wordlist
