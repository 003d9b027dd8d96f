#include "letter_set.h"

#include <cstring>

namespace wordgames::pexa {

template <class Letter>
bool test_letter_set(const Pattern& pat, WorkCounts& counts, Letter* letters, int len) {
  int needed = pat.need;
  counts.refill(pat);
  bool containing = pat.containing;
  unsigned char& blanks = counts.blanks;
  for (int i = len - 1; i >= 0; --i) {
    Letter c = letters[i];
    if (c == 0) continue;
    unsigned char* count = counts.count_of(pat, c);
    if (count != nullptr && *count > 0) {
      --*count;
      letters[i] = 0;
      --needed;
    } else if (c == BLANK && blanks > 0) {
      // A word's own '?' is taken from the blanks as though they were its
      // count: it is used up like an offered letter, before the must-not
      // set is asked, and -b shows no "+?" for it (on the word ax?,
      // pexa -b 'a[!?]*;?' prints the word alone).
      --blanks;
      letters[i] = 0;
      --needed;
    } else if (pat.must_not.has(c)) {
      return false;
    } else if (blanks > 0) {
      --blanks;
      --needed;
    } else if (!containing) {
      return false;
    }
  }
  return pat.exact ? needed == 0 : needed <= 0;
}

template bool test_letter_set(const Pattern&, WorkCounts&, unsigned char*, int);
template bool test_letter_set(const Pattern&, WorkCounts&, wordlist::Code*, int);

}  // namespace wordgames::pexa
