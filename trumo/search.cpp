#include "search.h"

#include <algorithm>
#include <cstring>

// A set is a sequence of candidates in chain order: each word is the one
// before it or a later one. The word at each depth is chosen from a list of
// the candidates that fit the letters still free and whose length can still
// lead to a set; the list for the next depth is cut from the current one,
// from the chosen word on, so each depth looks only at words that can still
// be taken. All lists stand one after the other in the search space's
// places, each depth's list right behind its parent's; they hold places in
// its entries, the chain
// as a table.

namespace {

// A stretch of lengths: lo to hi letters.
struct Lengths {
  int lo;
  int hi;
};

// The lengths of the words that may stand at `depth` or deeper, with
// `remaining` letters free there. Nothing shorter than the shortest
// candidate can fill a rest.
Lengths subtree_lengths(const SetSearch& search, int remaining, int depth) {
  const TrumoSettings& s = search.settings;
  if (s.lengths_given != 0) {
    const int* ascending = search.letters.lengths_ascending;
    return {ascending[depth], ascending[s.lengths_given - 1]};
  }
  if (s.word_count != 0) return {1, remaining - (s.word_count - depth - 1) * search.tables.shortest};
  return {1, remaining};
}

// The lengths a word at `depth` itself may have: the stretch `part`, or
// exactly `whole` letters (the word then ends the set; 0 when it cannot).
// Words come in ascending length, so every word after this one is at least
// as long as it.
struct DepthLengths {
  Lengths part;
  int whole;
};

DepthLengths depth_lengths(const SetSearch& search, int remaining, int depth) {
  const TrumoSettings& s = search.settings;
  int shortest = search.tables.shortest;
  if (s.lengths_given != 0) {
    int length = search.letters.lengths_ascending[depth];
    return {{length, length}, 0};
  }
  if (s.word_count != 0) {
    int words_left = s.word_count - depth;  // this one included
    if (words_left <= 1) return {{remaining, remaining}, 0};
    return {{1, std::min(remaining / words_left, remaining - (words_left - 1) * shortest)}, 0};
  }
  return {{1, std::min(remaining / 2, remaining - shortest)}, remaining};
}

// The words of a search list, as places in the search space's entries.
using Place = int;

// The first place of from..end whose word has at least `length` letters.
const Place* first_with(const ListEntry* words, const Place* from, const Place* end, int length) {
  return std::lower_bound(from, end, length, [words](Place place, int n) { return words[place].letter_count < n; });
}

// True when the word's letters can be taken from those still free.
bool can_take(LetterSet& set, const Candidate* word) {
  int mark = set.used_count;
  if (!take_letters(set, letters_of(word), word->letter_count)) return false;
  give_back_letters(set, mark);
  return true;
}

// A list cut for the next depth.
struct Cut {
  Place* end;
  bool covers;  // every letter still free is in one of its words
};

// Writes at `out` the places of from..end whose words have the given
// lengths and can be taken from the letters still free. A free letter can
// only be used by a word that has it, so a list without some free letter
// cannot finish a set.
Cut keep_fitting(SetSearch& search, const Place* from, const Place* end, Lengths lengths, Place* out) {
  LetterSet& set = search.letters;
  const ListEntry* words = search.space.entries;
  LetterBits free = free_letter_bits(set);
  int wild = set.inventory[WILD];
  // First by the letter bits alone: each place is written, and kept when
  // the bits allow its word, without a branch.
  Place* start = out;
  const Place* q = first_with(words, from, end, lengths.lo);
  const Place* stop = first_with(words, q, end, lengths.hi + 1);
  for (; q < stop; ++q) {
    const ListEntry& w = words[*q];
    *out = *q;
    out += may_take(LetterBits{w.once, w.twice, w.exact}, free, wild);
  }
  // Then the words whose bits do not tell it all are taken for a test.
  Place* kept = start;
  uint64_t present = 0;
  for (const Place* k = start; k < out; ++k) {
    const ListEntry& w = words[*k];
    if (!w.exact && !can_take(set, w.word)) continue;
    *kept++ = *k;
    present |= w.once;
  }
  return {kept, (free.once & ~SHARED_BIT & ~present) == 0};
}

void search_from(SetSearch& search, int remaining, int depth, Place* list, Place* end);

// Tries at `depth` the words of list..end with the given lengths.
void try_words(SetSearch& search, int remaining, int depth, Place* list, Place* end, Lengths lengths) {
  const TrumoSettings& s = search.settings;
  LetterSet& set = search.letters;
  const ListEntry* words = search.space.entries;
  const Place* stop = first_with(words, list, end, lengths.hi + 1);
  for (const Place* p = first_with(words, list, stop, lengths.lo); p < stop; ++p) {
    const ListEntry& w = words[*p];
    int mark = set.used_count;
    if (!take_letters(set, letters_of(w.word), w.letter_count)) continue;  // every word of the list fits
    search.set_words[depth] = w.word;
    int rest = remaining - w.letter_count;
    if (rest == 0) {
      if (s.word_count == 0 || depth == s.word_count - 1) print_set(search, depth);
    } else {
      // The next word is this one or a later one, and must fit what is left.
      Lengths next = subtree_lengths(search, rest, depth + 1);
      Cut cut = keep_fitting(search, p, end, next, end);
      if (cut.covers && cut.end != end) search_from(search, rest, depth + 1, end, cut.end);
    }
    give_back_letters(set, mark);
  }
}

// Tries every way to finish the set from `depth`, whose list is list..end,
// with `remaining` letters free.
void search_from(SetSearch& search, int remaining, int depth, Place* list, Place* end) {
  DepthLengths lengths = depth_lengths(search, remaining, depth);
  try_words(search, remaining, depth, list, end, lengths.part);
  if (lengths.whole != 0) try_words(search, remaining, depth, list, end, {lengths.whole, lengths.whole});
}

}  // namespace

// The most words a printed set can have.
static int most_words(const SetSearch& search) {
  const TrumoSettings& s = search.settings;
  if (s.lengths_given != 0) return s.lengths_given;
  if (s.word_count != 0) return s.word_count;
  return search.letters.total_letters / search.tables.shortest;
}

void prepare_search(SetSearch& search, const wordgames::Env& env) {
  int candidates = 0;
  for (int n : search.tables.count_of_length) candidates += n;
  int depths = std::min(most_words(search), MAX_LETTERS);
  // The table of the chain; then the chain as a list of places, and a list
  // for each depth.
  size_t words_size = static_cast<size_t>(candidates) * sizeof(ListEntry);
  size_t lists_size = static_cast<size_t>(candidates) * static_cast<size_t>(depths + 1) * sizeof(Place);
  void* block = env.allocate(words_size + lists_size);
  if (block == nullptr) wordgames::fail(search.out, "Error: out of memory.\n");
  ListEntry* words = static_cast<ListEntry*>(block);
  Place* lists = reinterpret_cast<Place*>(words + candidates);
  int place = 0;
  for (const Candidate* c = search.tables.first_of_length[0]; c != nullptr; c = c->next, ++place) {
    words[place] = ListEntry{c->letter_bits.once, c->letter_bits.twice, c, c->letter_count, c->letter_bits.exact};
    lists[place] = place;
  }
  search.space.entries = words;
  search.space.places = lists;
  search.space.chain_size = candidates;
}

void search_sets(SetSearch& search) {
  Place* chain = search.space.places;
  Place* chain_end = chain + search.space.chain_size;
  int total = search.letters.total_letters;
  Cut cut = keep_fitting(search, chain, chain_end, subtree_lengths(search, total, 0), chain_end);
  if (cut.covers) search_from(search, total, 0, chain_end, cut.end);
}

// Orders the words by their folded letters, bytes taken as unsigned.
static void sort_by_letters(const Candidate** words, int last) {
  for (int e = last; e >= 1; --e)
    for (int j = e - 1; j >= 0; --j)
      if (std::strcmp(reinterpret_cast<const char*>(letters_of(words[j])),
                      reinterpret_cast<const char*>(letters_of(words[e]))) > 0)
        std::swap(words[j], words[e]);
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

void print_set(const SetSearch& search, int last) {
  const TrumoSettings& s = search.settings;
  const Candidate* words[MAX_LETTERS];
  for (int i = 0; i <= last; ++i) words[i] = search.set_words[i];
  if (s.sort_words) sort_by_letters(words, last);
  if (s.lengths_given != 0) order_by_lengths(words, last, s.word_lengths);
  for (int i = 0; i <= last; ++i) {
    search.out.bytes(words[i]->text, static_cast<size_t>(words[i]->text_length));
    search.out.put(i < last ? s.separator : '\n');
  }
}
