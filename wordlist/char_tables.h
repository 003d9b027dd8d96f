// The character classes and the folding table a run reads its words with.
#pragma once

enum : unsigned char {
  CLS_LETTER = 1,  // copied (folded) into a word's letters and counted
  CLS_DIGIT = 2,   // a decimal digit: numbers on the command line, back-references
  CLS_SKIP = 4,    // passed over before the first kept character of a line
  CLS_TRIM = 8,    // removed from the end of the kept text
};

// One byte of flags and one comparison form for each character code. A run
// builds its tables before its first word and hands them to the reader and
// the matchers; nothing changes them while words are read.
struct CharTables {
  unsigned char char_class[256];
  unsigned char fold_map[256];

  bool has(unsigned char c, unsigned char flag) const { return (char_class[c] & flag) != 0; }
  bool is_letter(unsigned char c) const { return has(c, CLS_LETTER); }
  bool is_digit(unsigned char c) const { return has(c, CLS_DIGIT); }
};

// What the digits are: back-references that are no letters of a word, or
// letters like any other.
enum class Digits { not_letters, letters };

// The start-up tables: A to Z fold to a to z; every code above 127 is a
// letter of its own.
CharTables initial_tables(Digits digits);
