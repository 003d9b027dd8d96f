// The compiled form of a pexa pattern.
#pragma once

#include "settings.h"

constexpr int MAX_COMPONENTS = 16;  // a pattern has at most 15 stars
constexpr int MAX_SETS = 31;        // set numbers 1 to 31 stand in the items

// A map of 256 bits, bit c in byte c/8.
using CharMap = unsigned char[32];

inline bool map_has(const unsigned char* map, unsigned char c) { return (map[c >> 3] >> (c & 7)) & 1; }
inline void map_add(unsigned char* map, unsigned char c) {
  map[c >> 3] = static_cast<unsigned char>(map[c >> 3] | (1 << (c & 7)));
}

struct Pattern {
  char* text = nullptr;                         // items of the components, NUL after each
  int star_count = 0;                           // number of stars; components 0..star_count
  unsigned char* comp_start[MAX_COMPONENTS]{};  // first item of each component
  int comp_len[MAX_COMPONENTS]{};               // number of items of each component
  bool comp_has_digit[MAX_COMPONENTS]{};        // the component holds a digit item
  bool any_digit = false;                       // some component holds a digit item
  int positional_len = 0;                       // items of all components
  int suffix_len = 0;                           // items of the last component, if a star came before
  int middle_len = 0;                           // items of the components between
  CharMap set_maps[MAX_SETS + 1]{};             // members of sets 1..31
  int set_count = 0;                            // sets compiled so far
  int need = 0;                                 // count the anagram test must reach; 0 none, -1 must-not only
  unsigned char letter_counts[256]{};           // letters offered; '?' blanks, '*' 255 when containing
  CharMap must_not{};                           // letters not allowed beyond their counts
  bool exact = false;                           // the count must be reached exactly
  unsigned char span_lo = 0;                    // lowest code with a count
  int span_len = 0;                             // codes from span_lo to the highest with a count
};

// Compiles `text` (writable, rewritten in place) into `pat`, narrowing the
// settings' length range; a malformed pattern ends the run with its message.
void compile_pattern(char* text, PexaSettings& settings, Pattern& pat);

// Reads the set whose '[' stands at `open` into `map`, giving its members
// CLS_LETTER; returns the position of its ']'.
char* parse_set(char* open, unsigned char* map);
