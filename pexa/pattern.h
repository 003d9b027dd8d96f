// The compiled form of a pexa pattern.
#pragma once
#include <vector>

#include "char_tables.h"
#include "code_set.h"
#include "letter_code.h"
#include "settings.h"
#include "word_reader.h"
#include "writer.h"

namespace wordgames::pexa {

constexpr int MAX_COMPONENTS = 16;     // a pattern has at most 15 stars
constexpr int MAX_SETS = 31;           // sets 1 to 31; set 0 is never used
constexpr wordlist::Code BLANK = '?';  // how a blank is written, in patterns and in -b's balances

// What an item of a component stands for at match time. Every switch over
// the kinds names each of them and has no default, so that a kind added
// here is flagged (-Wswitch) wherever it is not handled yet.
enum class ItemKind : unsigned char {
  literal,  // the word's letter must be `code`
  blank,    // '?' or '.': any letter, left unconsumed
  set,      // a letter of set `code` (1 to 31)
  digit,    // back-reference `code` (0 to 9): the first binds the letter, the later ones repeat it
};

// An item of the positional part, or in difference mode a position of the
// word: its kind and what the kind needs.
struct Item {
  ItemKind kind = ItemKind::blank;
  wordlist::Code code = 0;  // the literal's letter, the set's number or the digit

  bool operator==(const Item&) const = default;
  // The letter an item must be; 0 for any other kind.
  wordlist::Code literal() const { return kind == ItemKind::literal ? code : 0; }
};

// The values `need` has besides a count to reach.
constexpr int NO_LETTER_SET = 0;   // the pattern has no anagram test
constexpr int MUST_NOT_ONLY = -1;  // the anagram part gave only a must-not set

struct Pattern {
  // What the command line and the pattern leave for the run: the length
  // range of the words to test, the range of those to read (inverted, the
  // shorter words too), the sense of the tests, the letters a word must
  // differ in (-N), and the character tables with the pattern's letters.
  wordlist::LengthWindow window;
  wordlist::LengthWindow read_window;
  bool invert = false;
  int diff_count = 0;
  wordlist::CharTables tables{};

  // The items of all components, one after another; in difference mode
  // the word's positions.
  std::vector<Item> items;
  int star_count = 0;                        // number of stars; components 0..star_count
  int comp_start[MAX_COMPONENTS]{};          // where the items of each component begin
  int comp_len[MAX_COMPONENTS]{};            // number of items of each component
  bool comp_has_digit[MAX_COMPONENTS]{};     // the component holds a digit item
  bool any_digit = false;                    // some component holds a digit item
  int positional_len = 0;                    // items of all components
  int suffix_len = 0;                        // items of the last component, if a star came before
  int middle_len = 0;                        // items of the components between
  wordlist::CodeSet set_maps[MAX_SETS + 1];  // members of sets 1..31
  int set_count = 0;                         // sets compiled so far
  int need = NO_LETTER_SET;                  // the count the anagram test must reach
  bool containing = false;                   // the word may hold letters beyond the set's
  unsigned char letter_counts[256]{};        // letters offered, by code
  unsigned char blanks = 0;                  // blanks offered, which stand for any letter
  std::vector<wordlist::Code> wide_codes;    // letters offered whose codes do not fit a byte, ascending
  std::vector<unsigned char> wide_counts;    // how many of each
  wordlist::CodeSet must_not;                // letters not allowed beyond their counts
  bool exact = false;                        // the count must be reached exactly
  unsigned char span_lo = 0;                 // lowest code below 256 with a count
  int span_len = 0;                          // codes from span_lo to the highest such code

  const Item* component(int k) const { return items.data() + comp_start[k]; }
  // Where a letter offered with a code that does not fit a byte has its
  // count; -1 when it has none.
  int wide_index(wordlist::Code c) const;
  // What the reader is asked for: the tables, the words of read_window,
  // and as hints the letters every word that a search in the normal sense
  // prints begins and ends with, where the positional part fixes them by
  // literal items (the reader may pass over lines that begin or end
  // otherwise unread). The pattern must outlive the reader.
  wordlist::WordRequest reading() const;
};

// Compiles `text` (null: no pattern, only a range) for a run with the
// settings of its command line and the tables they make: narrows the
// length range to the pattern and makes the characters that the pattern
// names letters in its own tables; a malformed pattern ends the run with
// its message on `out`.
Pattern compile_pattern(const char* text, const PexaSettings& settings, const wordlist::CharTables& tables,
                        wordgames::Writer& out);

}  // namespace wordgames::pexa
