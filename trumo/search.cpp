#include "search.h"

#include <cstring>

#include "output.h"

void search_sets(TrumoRun& run, int remaining, int depth, const Candidate* p) {
  const TrumoSettings& s = run.settings;
  const CandidateTables& t = run.tables;
  LetterSet& set = run.letters;
  bool by_lengths = s.lengths_given != 0;
  bool last_depth = s.word_count != 0 && depth == s.word_count - 1;

  // Where to begin: at the words of the length this depth needs, or, when
  // only a word of exactly the remaining length can end the set here, at those.
  int length = 0;
  if (by_lengths) {
    length = set.lengths_ascending[depth];
    if (p != nullptr && p->letter_count < length) p = first_of(t, length);
  } else if (last_depth || remaining == t.shortest) {
    if (p != nullptr && p->letter_count < remaining) p = first_of(t, remaining);
  }

  while (p != nullptr) {
    if (by_lengths && p->letter_count > length) return;
    if (p->letter_count != remaining) {
      // Every later candidate is at least as long as p.
      if (p->letter_count > remaining) return;
      // Nothing could fill what p would leave: only a word of exactly the
      // remaining length can serve.
      if (remaining - p->letter_count < t.shortest) {
        p = first_of(t, remaining);
        if (p == nullptr) return;
      }
    }
    int mark = set.used_count;
    if (take_letters(set, letters_of(p))) {
      run.set_words[depth] = p;
      int rest = remaining - p->letter_count;
      if (rest == 0) {
        if (s.word_count == 0 || last_depth) print_set(run, depth);
      } else if (rest < p->letter_count) {
        // No word from p on fits into the rest; only the words of exactly
        // the remaining length can still end the set at this depth.
        give_back_letters(set, mark);
        p = first_of(t, remaining);
        if (p == nullptr) return;
        continue;
      } else {
        search_sets(run, rest, depth + 1, p);
      }
      give_back_letters(set, mark);
    }
    p = p->next;
  }
}

// Orders the words by their folded letters, bytes taken as unsigned.
static void sort_by_letters(const Candidate** words, int last) {
  for (int e = last; e >= 1; --e)
    for (int j = e - 1; j >= 0; --j)
      if (std::strcmp(letters_of(words[j]), letters_of(words[e])) > 0) {
        const Candidate* swap = words[j];
        words[j] = words[e];
        words[e] = swap;
      }
}

// Puts the words into the order of the given lengths; words of equal length
// keep their order.
static void order_by_lengths(const Candidate** words, int last, const int* lengths) {
  for (int e = last; e >= 1; --e) {
    if (words[e]->letter_count == lengths[e]) continue;
    int j = e - 1;
    while (words[j]->letter_count != lengths[e]) --j;  // such a place always exists
    const Candidate* moved = words[j];
    for (; j < e; ++j) words[j] = words[j + 1];
    words[e] = moved;
  }
}

void print_set(const TrumoRun& run, int last) {
  const TrumoSettings& s = run.settings;
  const Candidate* words[MAX_LETTERS];
  for (int i = 0; i <= last; ++i) words[i] = run.set_words[i];
  if (s.sort_words) sort_by_letters(words, last);
  if (s.lengths_given != 0) order_by_lengths(words, last, s.word_lengths);
  for (int i = 0; i <= last; ++i) {
    out_str(words[i]->text);
    out_char(i < last ? s.separator : '\n');
  }
}
