// Character classes and the folding table shared by the word-search programs.
#pragma once

enum : unsigned char {
  CLS_LETTER = 1,  // copied (folded) into a word's letters and counted
  CLS_DIGIT = 2,   // a decimal digit: numbers on the command line, back-references
  CLS_SKIP = 4,    // passed over before the first kept character of a line
  CLS_TRIM = 8,    // removed from the end of the kept text
};

// Which program's table to start from: they differ only in the digits,
// which are letters for trumo.
enum class ClassTable { pexa, trumo };

extern unsigned char char_class[256];  // flags of each character code
extern unsigned char fold_map[256];    // comparison form of each code

// Fills both tables with their start-up contents.
void init_char_tables(ClassTable table);
