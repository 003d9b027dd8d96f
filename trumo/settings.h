// The settings of one trumo run, filled by the command line and narrowed by
// the letters set.
#pragma once
#include <string>

namespace wordgames::trumo {

constexpr int MAX_WORD_LENGTHS = 100;  // entries of a list of word lengths

struct TrumoSettings {
  int min_len = 1;                       // fewest letters of a word to consider
  int max_len = 100;                     // most letters of a word to consider
  int word_count = 0;                    // words in each set; 0: not given
  int word_lengths[MAX_WORD_LENGTHS]{};  // length of each word, in printing order
  int lengths_given = 0;                 // entries of word_lengths; 0: not given
  bool sort_words = false;               // print each set's words alphabetically
  char separator = ' ';                  // printed between the words of a set
  bool ignore_accents = false;           // letters compare by their base letters
  std::string list_path;                 // the word list's name; empty: the default
  int letters_index = 0;                 // position of the letters argument; 0: none
};

}  // namespace wordgames::trumo
