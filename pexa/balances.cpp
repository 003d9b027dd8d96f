#include "balances.h"

#include <algorithm>

#include "run.h"
#include "text_codes.h"

namespace wordgames::pexa {

namespace {

// Writes the line's characters, counting them, up to the limit.
struct LineWriter {
  BalancedLine& line;
  const char* separator;
  bool separated = false;

  void put(wordlist::Code c) {
    if (line.chars >= MAX_BALANCED_CHARS) wordgames::fail("Error: buffer overflow.\n");
    line.length += static_cast<size_t>(wordlist::text_of_code(c, line.code_page, line.text + line.length));
    ++line.chars;
  }
  void separate() {
    if (separated) return;
    for (const char* s = separator; *s; ++s) put(static_cast<unsigned char>(*s));
    separated = true;
  }
};

}  // namespace

template <class Letter>
void append_balances(const Pattern& pat, WorkCounts& counts, BalancedLine& line, Letter* letters, int n) {
  LineWriter w{line, line.chars > 7 ? "\t" : "\t\t"};

  // The missing part: codes below 256 over the span (only it ever holds
  // counts) with the blanks, as '?', where that code sorts among them; then
  // the others, ascending. A count of 128 or more is passed over and left
  // as it is.
  auto missing = [&](wordlist::Code c, unsigned char& count) {
    signed char n_left = static_cast<signed char>(count);
    if (n_left <= 0) return;
    if (!w.separated) {
      w.separate();
      w.put('-');
    }
    for (int i = 0; i < n_left; ++i) w.put(c);
    count = 0;
  };
  int span_end = pat.span_lo + pat.span_len;
  auto missing_codes = [&](int from, int to) {
    for (int c = from; c < to; ++c) missing(static_cast<wordlist::Code>(c), counts.narrow[c]);
  };
  missing_codes(pat.span_lo, std::min<int>(span_end, BLANK));
  missing(BLANK, counts.blanks);
  missing_codes(std::max<int>(pat.span_lo, BLANK + 1), span_end);
  for (size_t i = 0; i < pat.wide_codes.size(); ++i) missing(pat.wide_codes[i], counts.wide[i]);

  // The extra part: the letters left, ascending (zeros first).
  std::sort(letters, letters + n);
  bool plus = false;
  for (int i = 0; i < n; ++i) {
    if (letters[i] == 0) continue;
    w.separate();
    if (!plus) {
      w.put('+');
      plus = true;
    }
    w.put(letters[i]);
  }
  line.text[line.length] = 0;
}

template void append_balances(const Pattern&, WorkCounts&, BalancedLine&, unsigned char*, int);
template void append_balances(const Pattern&, WorkCounts&, BalancedLine&, wordlist::Code*, int);

}  // namespace wordgames::pexa
