// The settings of one pexa run, filled by the command line and the pattern.
#pragma once
#include <string>

namespace wordgames::pexa {

// The order of the output: the list's, or by letter count.
enum class SortMode { list_order, shortest_first, longest_first };

struct PexaSettings {
  int min_len = 1;                 // fewest letters of a word to consider
  int max_len = 100;               // most letters of a word to consider
  bool range_given = false;        // a length range came from the command line
  bool invert = false;             // print the words that match none of the tests
  int diff_count = 0;              // N of -N: find words differing in N letters
  bool distinct_digits = true;     // different digits stand for different letters
  bool fold_case = true;           // compare letters in lower case
  bool dot_digit_letters = false;  // the full stop and digits are letters
  bool ignore_accents = false;     // letters compare by their base letters
  bool show_balances = false;      // append anagram balances to each word
  SortMode sort_mode = SortMode::list_order;
  std::string list_path;  // the word list's name; empty: the default
  int pattern_arg = 0;    // position of the pattern argument; 0: none
};

}  // namespace wordgames::pexa
