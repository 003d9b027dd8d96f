// What a program asks of the word reader: which characters are letters and
// how they fold, the letter counts of the words it wants, and what every
// word it wants begins and ends with. Types only.
#pragma once

#include "letter_code.h"

namespace wordgames::wordlist {

struct CharTables;

// The letter counts a word must have.
struct LengthWindow {
  int min_len = 1;
  int max_len = 100;
};

// Letters a caller's words must begin and end with (folded codes; 0 for
// any), and the one before the last. Only a hint: lines that begin or end
// with another letter may be passed over unread, but every word returned
// must still be tested.
struct WordHints {
  Code first_letter = 0;
  Code last_letter = 0;
  Code before_last = 0;  // the letter before the last one, where the words end with both
};

// The request a reader is made for, fixed for its whole run; the tables
// must outlive it.
struct WordRequest {
  const CharTables& tables;
  LengthWindow window;
  WordHints hints;
};

}  // namespace wordgames::wordlist
