#include "letter_set.h"

#include <cstring>

bool test_letter_set(const Pattern& pat, unsigned char* work_counts, unsigned char* letters, int len) {
  int needed = pat.need;
  std::memcpy(work_counts + pat.span_lo, pat.letter_counts + pat.span_lo, static_cast<size_t>(pat.span_len));
  bool containing = pat.containing;
  unsigned char& blanks = work_counts[static_cast<unsigned char>('?')];
  for (int i = len - 1; i >= 0; --i) {
    unsigned char c = letters[i];
    if (c == 0) continue;
    if (work_counts[c] > 0) {
      --work_counts[c];
      letters[i] = 0;
      --needed;
    } else if (map_has(pat.must_not, c)) {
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
