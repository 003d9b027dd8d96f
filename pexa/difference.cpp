#include "difference.h"

#include <cstring>

#include "output.h"

void difference_search(const PexaSettings& settings, const Pattern& pat, unsigned char* work_counts, WordList& list) {
  char text[WORD_BUFFER];
  char letters_buffer[WORD_BUFFER];
  const unsigned char* letters = reinterpret_cast<unsigned char*>(letters_buffer);
  const unsigned char* word = reinterpret_cast<unsigned char*>(pat.text);
  unsigned char& wild = work_counts[static_cast<unsigned char>('?')];
  while (int len = read_word(list, settings.min_len, settings.max_len, text, letters_buffer)) {
    if (pat.need != 0)
      std::memcpy(work_counts + pat.span_lo, pat.letter_counts + pat.span_lo, static_cast<size_t>(pat.span_len));
    int differences = 0;
    int i = len - 1;
    for (; i >= 0; --i) {
      unsigned char w = letters[i];
      unsigned char p = word[i];
      if (w == p || p == '?') continue;
      if (pat.need != 0) {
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
      out_bytes(text, static_cast<size_t>(list.text_length));
      out_char('\n');
    }
  }
}
