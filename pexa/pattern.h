// The compiled form of a pexa pattern.
#pragma once

#include "char_tables.h"
#include "settings.h"
#include "writer.h"

constexpr int MAX_COMPONENTS = 16;  // a pattern has at most 15 stars
constexpr int MAX_SETS = 31;        // set numbers 1 to 31 stand in the items

// A map of 256 bits, bit c in byte c/8.
using CharMap = unsigned char[32];

inline bool map_has(const unsigned char* map, unsigned char c) { return (map[c >> 3] >> (c & 7)) & 1; }
inline void map_add(unsigned char* map, unsigned char c) {
  map[c >> 3] = static_cast<unsigned char>(map[c >> 3] | (1 << (c & 7)));
}

// What an item byte of a component stands for at match time.
enum class ItemKind : unsigned char {
  literal,  // the word's letter must be this code
  blank,    // '?': any letter, left unconsumed
  set,      // 1 to 31: a letter of that set
  digit,    // a back-reference: the first binds the letter, the later ones repeat it
};

// The values `need` has besides a count to reach.
constexpr int NO_LETTER_SET = 0;   // the pattern has no anagram test
constexpr int MUST_NOT_ONLY = -1;  // the anagram part gave only a must-not set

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
  int need = NO_LETTER_SET;                     // the count the anagram test must reach
  bool containing = false;                      // the word may hold letters beyond the set's
  unsigned char letter_counts[256]{};           // letters offered; at '?' the blanks
  CharMap must_not{};                           // letters not allowed beyond their counts
  bool exact = false;                           // the count must be reached exactly
  unsigned char span_lo = 0;                    // lowest code with a count
  int span_len = 0;                             // codes from span_lo to the highest with a count
  ItemKind item_kind[256]{};                    // what each item byte stands for, by the
                                                // tables as the compiler left them

  ItemKind kind(unsigned char item) const { return item_kind[item]; }
};

// Compiles `text` (writable, rewritten in place) into a pattern, narrowing
// the settings' length range and making the characters that the pattern
// names letters in `tables`; a malformed pattern ends the run with its
// message on `out`.
Pattern compile_pattern(char* text, PexaSettings& settings, CharTables& tables, wordgames::Writer& out);
