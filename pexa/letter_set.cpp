#include "letter_set.h"

#include <cstring>

namespace {

// The count of a letter, 0 for a letter offered nowhere; bytes have theirs
// in the table alone.
inline unsigned char* count_of(const Pattern&, WorkCounts& counts, unsigned char c) { return &counts.narrow[c]; }
inline unsigned char* count_of(const Pattern& pat, WorkCounts& counts, Code c) {
  if (c < FIRST_WIDE_CODE) return &counts.narrow[c];
  int i = pat.wide_index(c);
  return i < 0 ? nullptr : &counts.wide[static_cast<size_t>(i)];
}
inline bool forbidden(const Pattern& pat, unsigned char c) { return map_has(pat.must_not.narrow, c); }
inline bool forbidden(const Pattern& pat, Code c) { return pat.must_not.has(c); }

}  // namespace

template <class Letter>
bool test_letter_set(const Pattern& pat, WorkCounts& counts, Letter* letters, int len) {
  int needed = pat.need;
  std::memcpy(counts.narrow + pat.span_lo, pat.letter_counts + pat.span_lo, static_cast<size_t>(pat.span_len));
  if (!pat.wide_counts.empty()) counts.wide = pat.wide_counts;
  bool containing = pat.containing;
  unsigned char& blanks = counts.narrow[static_cast<unsigned char>('?')];
  for (int i = len - 1; i >= 0; --i) {
    Letter c = letters[i];
    if (c == 0) continue;
    unsigned char* count = count_of(pat, counts, c);
    if (count != nullptr && *count > 0) {
      --*count;
      letters[i] = 0;
      --needed;
    } else if (forbidden(pat, c)) {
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
template bool test_letter_set(const Pattern&, WorkCounts&, Code*, int);
