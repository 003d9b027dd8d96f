// Turns the lines of a word list into words: the text to print and the
// folded letters to test.
#pragma once
#include <cstddef>
#include <cstdio>

constexpr int MAX_LINE_CHARS = 98;  // characters kept from one line, before trimming
constexpr int WORD_BUFFER = 100;    // size of the text and letters buffers
constexpr size_t READ_BLOCK = 1 << 16;

// An open word list, read a block at a time.
struct WordList {
  FILE* stream = nullptr;       // the list, or standard input
  const unsigned char* pos = nullptr;  // next unread byte of block
  const unsigned char* end = nullptr;  // end of the bytes in block
  bool at_end = false;          // the stream has no more blocks
  unsigned char block[READ_BLOCK];
};

// Makes `list` read from `stream` (already open) from its start.
void attach_word_list(WordList& list, FILE* stream);

// Returns the letter count of the next word whose count lies within
// min_len..max_len, with `text` and `letters` filled and zero-ended; 0 at the
// end of the list. A line of more than MAX_LINE_CHARS characters ends the run.
int read_word(WordList& list, int min_len, int max_len, char* text, char* letters);
