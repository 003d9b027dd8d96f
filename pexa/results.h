// Printing the words found: at once, or held by length for -s and -S, with
// their anagram balances under -b.
#pragma once
#include <cstddef>

#include "pattern.h"
#include "settings.h"

constexpr int LENGTH_LISTS = 100;
constexpr int MAX_BALANCED_CHARS = 99;

// One held line, in a block of its own.
struct LengthNode {
  LengthNode* next;  // the next held line of the same length
  char* line;        // the text to print, in the same block
  size_t length;     // its characters (NUL bytes may be among them)
};

struct HeldLines {
  LengthNode* length_head[LENGTH_LISTS];
  LengthNode* length_tail[LENGTH_LISTS];
};

// Where held lines get their memory; a test may make it fail on demand.
extern void* (*hold_alloc)(size_t size);

// Prints the line (`length` characters) at once or holds it for its letter
// count n.
void emit_word(const PexaSettings& settings, HeldLines& held, const char* text, size_t length, int n);

// Prints and releases every held line in the order of sort_mode.
void flush_sorted(const PexaSettings& settings, HeldLines& held);

// Releases every held line unprinted: what a run that ended early left.
void release_held(HeldLines& held);

// Appends to text (`length` characters, updated) what the letter-set test
// left: the unused letters of the set after a hyphen, the word's letters it
// did not account for after a plus sign. Empties the positive entries of
// work_counts and sorts letters.
void append_balances(const Pattern& pat, unsigned char* work_counts, char* text, size_t& length, unsigned char* letters,
                     int n);
