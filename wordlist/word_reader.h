// Turns the lines of a word list into words: the text to print and the
// folded letters to test.
#pragma once
#include <cstddef>
#include <cstdio>

#include "line_scan.h"

constexpr int MAX_LINE_CHARS = 98;  // characters kept from one line, before trimming
constexpr int WORD_BUFFER = 100;    // size of the text and letters buffers
constexpr size_t READ_BLOCK = 1 << 17;

// An open word list, read a block at a time.
struct WordList {
  FILE* stream = nullptr;              // the list, or standard input
  const unsigned char* pos = nullptr;  // next unread byte of block
  const unsigned char* end = nullptr;  // end of the bytes in block
  bool at_end = false;                 // the stream has no more blocks
  bool tables_read = false;            // `plain` reflects the character tables
  ScanSettings scan;                   // plain letters, wanted first and last letters,
                                       // length window
  unsigned char first_letter = 0;      // set by the caller: words must begin with this
                                       // folded letter, 0 for any
  unsigned char last_letter = 0;       // and end with this one
  int text_length = 0;                 // characters of the last word's text, which
                                       // may hold NUL bytes
  LineCursor cursor;                   // line feeds and plain letters of the block, found ahead
  unsigned char block[READ_BLOCK + SCAN_PAD];
};

// Makes `list` read from `stream` (already open) from its start. The
// character tables, and first_letter, may still change until the first word
// is read. With first_letter (last_letter) set, lines whose first (last)
// byte is a plain letter of another fold are passed over; the words
// returned must still be tested.
void attach_word_list(WordList& list, FILE* stream);

// Returns the letter count of the next word whose count lies within
// min_len..max_len, with `text` and `letters` filled and zero-ended; 0 at the
// end of the list. A line of more than MAX_LINE_CHARS characters ends the run,
// and so does a read error.
// list.text_length tells how long `text` is.
int read_word(WordList& list, int min_len, int max_len, char* text, char* letters);
