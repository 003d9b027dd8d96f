#include "difference.h"

#include <cstring>

void difference_search(Search& s) {
  const PexaSettings& settings = s.settings;
  const Pattern& pat = s.pat;
  const unsigned char* pattern_word = reinterpret_cast<unsigned char*>(pat.text);
  unsigned char* work_counts = s.work_counts;
  unsigned char& wild = work_counts[static_cast<unsigned char>('?')];
  Word word;
  while (s.reader.next(settings.min_len, settings.max_len, word)) {
    const unsigned char* letters = word.letters;
    if (pat.need != NO_LETTER_SET)
      std::memcpy(work_counts + pat.span_lo, pat.letter_counts + pat.span_lo, static_cast<size_t>(pat.span_len));
    int differences = 0;
    int i = word.count - 1;
    for (; i >= 0; --i) {
      unsigned char w = letters[i];
      unsigned char p = pattern_word[i];
      if (w == p || p == '?') continue;
      if (pat.need != NO_LETTER_SET) {
        if (work_counts[w] > 0)
          --work_counts[w];
        else if (wild > 0)
          --wild;
        else
          break;
      }
      if (++differences > settings.diff_count) break;
    }
    if (i < 0 && differences == settings.diff_count) {
      s.out.bytes(word.text, word.text_length);
      s.out.put('\n');
    }
  }
}
