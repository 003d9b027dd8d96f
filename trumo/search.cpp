#include "search.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "set_printer.h"

namespace wordgames::trumo {

// A set is a sequence of candidates in chain order: each word is the one
// before it or a later one, so the sets come out ordered by the place of
// their first word, then of their second, and so on. The words of a depth
// are taken from a list: the candidates from the word before on that fit
// the letters still free and are short enough to be followed by more
// words. The list of the next depth is cut from it, from the chosen word
// on, and stands right behind it in the search space's lists.
//
// The word that ends a set uses every letter left: its counts are the free
// counts, and as many more as the wild letters left, the rest of its
// letters taking the wild letters too. Such words are found by their
// counts in the groups of equal counts (one look-up without wild letters),
// so the lists hold no word that could only end a set. Every list is
// checked before it is searched: a free letter that none of its words has
// must come from the last word, and some candidate must have it.

namespace {

using Place = int;

// A stretch of lengths: lo to hi letters, none when hi < lo.
struct Lengths {
  int lo;
  int hi;
};

// The lengths each depth may have, from the word count or the word lengths.
class Shape {
 public:
  explicit Shape(const SetSearch& search)
      : count_(search.settings.word_count),
        lengths_(search.settings.lengths_given),
        ascending_(search.letters.lengths_ascending),
        shortest_(search.tables.shortest) {}

  // The lengths of a word at `depth` that some word of at least its length
  // follows, with `rest` letters free.
  Lengths inner(int depth, int rest) const {
    if (lengths_ != 0) return depth < lengths_ - 1 ? Lengths{ascending_[depth], ascending_[depth]} : Lengths{1, 0};
    if (count_ == 0) return {1, rest / 2};
    int words = count_ - depth;  // this one included
    if (words < 2) return {1, 0};
    return {1, std::min(rest / words, rest - (words - 1) * shortest_)};
  }

  // The most letters of a word at `depth` or deeper that is not the last of
  // its set.
  int inner_below(int depth, int rest) const {
    if (lengths_ != 0) return depth < lengths_ - 1 ? ascending_[lengths_ - 2] : 0;
    if (count_ == 0) return rest / 2;
    int words = count_ - depth;
    if (words < 2) return 0;
    return std::min((rest - (words - 2) * shortest_) / 2, rest - (words - 1) * shortest_);
  }

  // True when a word at `depth` may end a set.
  bool last_at(int depth) const {
    if (lengths_ != 0) return depth == lengths_ - 1;
    return count_ == 0 || depth == count_ - 1;
  }

 private:
  int count_;
  int lengths_;
  const int* ascending_;
  int shortest_;
};

// The 64-bit words of PackedCounts that the search carries, for a set whose
// counts take `count_words` of them.
int stride_for(int count_words) { return count_words <= 2 ? count_words : COUNT_WORDS; }

uint64_t hash_counts(const uint64_t* counts, int words) {
  uint64_t h = 0;
  for (int k = 0; k < words; ++k) h = (h ^ counts[k]) * 0x9e3779b97f4a7c15u;
  return h ^ (h >> 29);
}

template <int K>
struct Counts {
  uint64_t w[K];
};

// The search for sets whose counts take K words, with wild letters in the
// set or without.
template <int K, bool Wild>
class Search {
 public:
  explicit Search(SetSearch& search)
      : space_(search.space),
        shape_(search),
        printer_(search.settings, search.space, search.out),
        set_(search.letters),
        counts_(search.space.counts),
        length_(search.space.length) {
    for (int k = 0; k < K; ++k) guard_[k] = set_.guard.word[k];
  }

  void run() {
    Counts<K> all;
    for (int k = 0; k < K; ++k) all.w[k] = set_.full.word[k];
    int total = set_.total_letters;
    // Every candidate fits the whole set: the first list is the chain, as
    // far as its words' lengths allow. A letter that no candidate has
    // leaves no set.
    Place* chain = space_.lists;
    Place* chain_end = chain + space_.chain_size;
    Counts<K> missing = uncovered(all, chain, chain_end);
    for (uint64_t m : missing.w)
      if (m != 0) return;
    search(0, all, set_.wild, total, chain, upto(chain, chain_end, shape_.inner_below(0, total)), -1);
  }

 private:
  const uint64_t* counts_of(Place q) const { return counts_ + static_cast<size_t>(q) * K; }

  // The first of from..end whose word is longer than `most`.
  Place* upto(Place* from, Place* end, int most) const {
    return std::upper_bound(from, end, most, [this](int n, Place q) { return n < length_[q]; });
  }
  // The first of from..end whose word has `least` letters or more.
  Place* from_length(Place* from, Place* end, int least) const {
    return std::lower_bound(from, end, least, [this](Place q, int n) { return length_[q] < n; });
  }

  // Tries every way to finish the set from `depth`, with `free` counts and
  // `wilds` wild letters, `rest` letters in all, and list..end the words
  // that more words may follow there; the last word of a set stands at
  // `before` or later.
  void search(int depth, const Counts<K>& free, int wilds, int rest, Place* list, Place* end, Place before) {
    Lengths inner = shape_.inner(depth, rest);
    if (inner.hi >= inner.lo) {
      Place* stop = upto(list, end, inner.hi);
      for (Place* p = from_length(list, stop, inner.lo); p < stop; ++p) {
        Place q = *p;
        Counts<K> left;
        int left_wild = wilds - take(free, wilds, q, left);
        int after = rest - length_[q];
        printer_.choose(depth, q);
        int most = shape_.inner_below(depth + 1, after);
        Place* next_end = most >= length_[q] ? cut(p, end, most, left, left_wild, end) : end;
        if (next_end == end) {
          // Only a word of all the letters left can follow.
          if (shape_.last_at(depth + 1)) finish_with(depth + 1, left, left_wild, after, q);
          continue;
        }
        // A free letter that no word of the list has can only be given by
        // the last word of the set. Looking for one that has it pays where
        // much could be searched in vain: a long list, or room for many
        // more words.
        if ((next_end - end < 16 && after < 4 * length_[q]) ||
            may_end(left, left_wild, uncovered(left, end, next_end), q, after))
          search(depth + 1, left, left_wild, after, end, next_end, q);
      }
    }
    if (shape_.last_at(depth)) finish_with(depth, free, wilds, rest, before);
  }

  // Takes the word's letters from `free` into `left`, free letters before
  // wild ones; returns the wild letters it needs, of the `wilds` free.
  int take(const Counts<K>& free, int wilds, Place q, Counts<K>& left) const {
    const uint64_t* need = counts_of(q);
    if (!Wild || wilds == 0) {
      for (int k = 0; k < K; ++k) left.w[k] = free.w[k] - need[k];
      return 0;
    }
    int taken = space_.beyond[q];
    for (int k = 0; k < K; ++k) {
      uint64_t d = (free.w[k] | guard_[k]) - need[k];
      uint64_t emptied = guard_[k];
      for (uint64_t short_of = ~d & guard_[k]; short_of != 0; short_of &= short_of - 1) {
        int top = std::countr_zero(short_of);
        uint64_t value = field_value(k, top);
        taken += shortfall(d, top, value, k);
        emptied |= value;
      }
      left.w[k] = d & ~emptied;
    }
    return taken;
  }

  const Field& field_at(int k, int top) const { return set_.field[set_.slot_at[k][top]]; }

  // The value bits of the field whose guard is bit `top` of word k.
  uint64_t field_value(int k, int top) const { return (uint64_t{1} << top) - (uint64_t{1} << field_at(k, top).low); }
  // How many letters that field of `d`, free counts with guards less a
  // word's counts, has run short by.
  int shortfall(uint64_t d, int top, uint64_t value, int k) const {
    return static_cast<int>(((uint64_t{1} << top) - (d & value)) >> field_at(k, top).low);
  }

  // True when the word fits `guarded`, free counts with their guard bits
  // set, with `wilds` wild letters.
  bool fits(const uint64_t* guarded, int wilds, Place q) const {
    const uint64_t* need = counts_of(q);
    if (!Wild) {
      uint64_t short_of = 0;
      for (int k = 0; k < K; ++k) short_of |= ~(guarded[k] - need[k]) & guard_[k];
      return short_of == 0;
    }
    int needed = space_.beyond[q];
    for (int k = 0; k < K; ++k) {
      uint64_t d = guarded[k] - need[k];
      for (uint64_t short_of = ~d & guard_[k]; short_of != 0; short_of &= short_of - 1) {
        if (needed >= wilds) return false;  // each field that runs short wants one more at least
        int top = std::countr_zero(short_of);
        needed += shortfall(d, top, field_value(k, top), k);
      }
    }
    return needed <= wilds;
  }

  // Writes at `out` the places of from..end with at most `most` letters
  // that fit `free` and `wilds`.
  Place* cut(Place* from, Place* end, int most, const Counts<K>& free, int wilds, Place* out) const {
    Place* stop = upto(from, end, most);
    uint64_t guarded[K];
    for (int k = 0; k < K; ++k) guarded[k] = free.w[k] | guard_[k];
    // Without wild letters no field may run short, and a word that wants
    // wild letters does not fit (there are none such without wild letters
    // in the set): one test per word, without a branch.
    if (!Wild || wilds == 0) return cut_exact<Wild>(from, stop, guarded, out);
    for (; from < stop; ++from) {
      *out = *from;
      out += fits(guarded, wilds, *from);
    }
    return out;
  }

  template <bool Beyond>
  Place* cut_exact(Place* from, Place* stop, const uint64_t* guarded, Place* out) const {
    for (; from < stop; ++from) {
      Place q = *from;
      const uint64_t* need = counts_of(q);
      uint64_t short_of = Beyond ? space_.beyond[q] : 0;
      for (int k = 0; k < K; ++k) short_of |= ~(guarded[k] - need[k]) & guard_[k];
      *out = q;
      out += short_of == 0;
    }
    return out;
  }

  // The free letters that no word of from..end has, as guard bits.
  Counts<K> uncovered(const Counts<K>& free, const Place* from, const Place* end) const {
    Counts<K> missing = nonzero(free.w);
    for (; from < end; ++from) {
      Counts<K> has = nonzero(counts_of(*from));
      uint64_t left = 0;
      for (int k = 0; k < K; ++k) left |= missing.w[k] &= ~has.w[k];
      if (left == 0) break;
    }
    return missing;
  }

  // The guard bits of the fields that are not zero.
  Counts<K> nonzero(const uint64_t* counts) const {
    Counts<K> bits;
    for (int k = 0; k < K; ++k) bits.w[k] = ((counts[k] | guard_[k]) - set_.lowest.word[k]) & guard_[k];
    return bits;
  }

  // False when no candidate from `q` on with at most `rest` letters fits
  // `free` and `wilds` and has as many as are free of each of the letters
  // `missing` (guard bits): then no set can end that lacks them elsewhere.
  // The candidates looked at are those with the missing letter that the
  // fewest have.
  bool may_end(const Counts<K>& free, int wilds, const Counts<K>& missing, Place q, int rest) const {
    int rarest = -1;
    int fewest = 0;
    for (int k = 0; k < K; ++k) {
      for (uint64_t m = missing.w[k]; m != 0; m &= m - 1) {
        int slot = set_.slot_at[k][std::countr_zero(m)];
        int size = space_.slot_start[slot + 1] - space_.slot_start[slot];
        if (rarest < 0 || size < fewest) {
          rarest = slot;
          fewest = size;
        }
      }
    }
    if (rarest < 0) return true;
    uint64_t guarded[K];
    for (int k = 0; k < K; ++k) guarded[k] = free.w[k] | guard_[k];
    const Place* end = space_.slot_members + space_.slot_start[rarest + 1];
    const Place* first = space_.slot_members + space_.slot_start[rarest];
    for (const Place* p = std::lower_bound(first, end, q); p < end && length_[*p] <= rest; ++p) {
      const uint64_t* need = counts_of(*p);
      uint64_t fewer = 0;  // guard bits of the missing letters it has fewer of than are free
      for (int k = 0; k < K; ++k) fewer |= ~((need[k] | guard_[k]) - free.w[k]) & missing.w[k];
      if (fewer == 0 && fits(guarded, wilds, *p)) return true;
    }
    return false;
  }

  // Hands the printer the sets that a word of all the `rest` letters left
  // ends, from the place `before` on: a word whose counts are the free
  // counts and as many more as it needs wild letters.
  void finish_with(int depth, const Counts<K>& free, int wilds, int rest, Place before) {
    if (Wild && wilds != 0) {
      finish_with_wilds(depth, free, wilds, rest, before);
      return;
    }
    const Place* first;
    const Place* last;
    if (!last_words(free, rest, before, first, last)) return;
    for (; first < last; ++first) printer_.finish(depth, *first);
  }

  [[gnu::noinline]] void finish_with_wilds(int depth, const Counts<K>& free, int wilds, int rest, Place before) {
    last_rest_ = rest;
    last_before_ = before;
    found_ = 0;
    gather(free, 0, wilds);
    std::sort(space_.found, space_.found + found_);
    for (int i = 0; i < found_; ++i) printer_.finish(depth, space_.found[i]);
  }

  // Collects the words of `counts`, and of those counts with up to
  // `budget` letters more from the slots `slot` on, that have last_rest_
  // letters.
  void gather(const Counts<K>& counts, int slot, int budget) {
    const Place* first;
    const Place* last;
    if (last_words(counts, last_rest_, last_before_, first, last))
      for (; first < last; ++first) space_.found[found_++] = *first;
    if (budget == 0) return;
    for (int s = slot; s < set_.slots; ++s) {
      const Field& f = set_.field[s];
      uint64_t one = uint64_t{1} << f.low;
      uint64_t value = (uint64_t{1} << f.top) - one;
      if ((counts.w[f.word] & value) >> f.low >= static_cast<uint64_t>(f.count)) continue;
      Counts<K> more = counts;
      more.w[f.word] += one;
      gather(more, s, budget - 1);
    }
  }

  // The members first..last of the group of `counts` with `rest` letters,
  // from the place `before` on; false when there are none. A group's
  // members stand in chain order, and so in ascending length.
  bool last_words(const Counts<K>& counts, int rest, Place before, const Place*& first, const Place*& last) const {
    const int* group = find_group(counts);
    if (group == nullptr) return false;
    first = space_.members + group[0];
    last = space_.members + group[1];
    // Without wild letters in the set every word of a group has its length.
    if (Wild && (length_[*first] != rest || length_[last[-1]] != rest)) {
      first = std::lower_bound(first, last, rest, [this](Place p, int n) { return length_[p] < n; });
      last = std::upper_bound(first, last, rest, [this](int n, Place p) { return n < length_[p]; });
    }
    if (before > 0) first = std::lower_bound(first, last, before);
    return first < last;
  }

  // The group's start in group_start, or nullptr when no candidate has
  // these counts.
  const int* find_group(const Counts<K>& key) const {
    for (uint64_t i = hash_counts(key.w, K) & space_.table_mask;; i = (i + 1) & space_.table_mask) {
      int entry = space_.table[i];
      if (entry == 0) return nullptr;
      const int* group = space_.group_start + entry - 1;
      const uint64_t* counts = counts_of(space_.members[group[0]]);
      bool same = true;
      for (int k = 0; k < K; ++k) same &= counts[k] == key.w[k];
      if (same) return group;
    }
  }

  const SearchSpace& space_;
  Shape shape_;
  SetPrinter printer_;
  const LetterSet& set_;
  const uint64_t* counts_;
  const int* length_;
  uint64_t guard_[K];
  int last_rest_ = 0;  // what gather looks for
  Place last_before_ = 0;
  int found_ = 0;
};

// The most words a printed set can have.
int most_words(const SetSearch& search) {
  const TrumoSettings& s = search.settings;
  if (s.lengths_given != 0) return s.lengths_given;
  if (s.word_count != 0) return s.word_count;
  return search.letters.total_letters / search.tables.shortest;
}

// Rounds `size` up to a multiple of 8, so that what follows it is aligned.
size_t aligned(size_t size) { return (size + 7) & ~size_t{7}; }

// Groups the places by equal counts and fills the hash table of groups.
// `scratch` has room for two places per candidate.
void group_by_counts(SearchSpace& sp, int stride, int* scratch) {
  int n = sp.chain_size;
  int groups = 0;
  int* group_of = scratch;
  int* cursor = scratch + n;
  // While grouping, group_start holds each group's first place.
  for (Place p = 0; p < n; ++p) {
    const uint64_t* key = sp.counts + static_cast<size_t>(p) * stride;
    uint64_t i = hash_counts(key, stride) & sp.table_mask;
    for (;; i = (i + 1) & sp.table_mask) {
      int entry = sp.table[i];
      if (entry == 0) {
        sp.table[i] = groups + 1;
        sp.group_start[groups] = p;
        group_of[p] = groups++;
        break;
      }
      const uint64_t* other = sp.counts + static_cast<size_t>(sp.group_start[entry - 1]) * stride;
      if (std::equal(key, key + stride, other)) {
        group_of[p] = entry - 1;
        break;
      }
    }
  }
  std::fill(sp.group_start, sp.group_start + groups + 1, 0);
  for (Place p = 0; p < n; ++p) ++sp.group_start[group_of[p] + 1];
  for (int g = 0; g < groups; ++g) sp.group_start[g + 1] += sp.group_start[g];
  std::copy(sp.group_start, sp.group_start + groups, cursor);
  for (Place p = 0; p < n; ++p) sp.members[cursor[group_of[p]]++] = p;
}

bool has_letter(const uint64_t* counts, const Field& f) {
  return (counts[f.word] & ((uint64_t{1} << f.top) - (uint64_t{1} << f.low))) != 0;
}

// Lists for each slot the places whose words have its letter.
void list_by_letter(SearchSpace& sp, const LetterSet& set, int stride) {
  int at = 0;
  for (int slot = 0; slot < set.slots; ++slot) {
    sp.slot_start[slot] = at;
    for (Place p = 0; p < sp.chain_size; ++p)
      if (has_letter(sp.counts + static_cast<size_t>(p) * stride, set.field[slot])) sp.slot_members[at++] = p;
  }
  sp.slot_start[set.slots] = at;
}

// Ranks the places by their letters, bytes taken as unsigned; equal
// letters get equal ranks. `scratch` has room for a place per candidate.
void rank_by_letters(SearchSpace& sp, int* scratch) {
  int n = sp.chain_size;
  auto letters = [&sp](Place p) { return reinterpret_cast<const char*>(letters_of(sp.words[p])); };
  for (Place p = 0; p < n; ++p) scratch[p] = p;
  std::sort(scratch, scratch + n, [&](Place a, Place b) { return std::strcmp(letters(a), letters(b)) < 0; });
  for (int i = 0; i < n; ++i)
    sp.rank[scratch[i]] =
        i > 0 && std::strcmp(letters(scratch[i - 1]), letters(scratch[i])) == 0 ? sp.rank[scratch[i - 1]] : i;
}

}  // namespace

void prepare_search(SetSearch& search, const wordgames::Env& env) {
  SearchSpace& sp = search.space;
  const LetterSet& set = search.letters;
  int n = 0;
  for (int c : search.tables.count_of_length) n += c;
  size_t places = static_cast<size_t>(n);
  int stride = stride_for(set.count_words);
  int depths = std::min(most_words(search), MAX_LETTERS);
  size_t slot_entries = 0;
  for (const Candidate* c = search.tables.first_of_length[0]; c != nullptr; c = c->next)
    for (int slot = 0; slot < set.slots; ++slot) slot_entries += has_letter(c->need.counts.word, set.field[slot]);
  size_t table_size = 2;
  while (table_size < 2 * places) table_size *= 2;

  // One block: the 8-byte entries first, then the ints, then the bytes.
  size_t counts_at = 0;
  size_t words_at = counts_at + places * static_cast<size_t>(stride) * sizeof(uint64_t);
  size_t length_at = words_at + places * sizeof(Candidate*);
  size_t rank_at = length_at + places * sizeof(int);
  size_t table_at = rank_at + (search.settings.sort_words ? places : 0) * sizeof(int);
  size_t groups_at = table_at + table_size * sizeof(int);
  size_t members_at = groups_at + (places + 1) * sizeof(int);
  size_t slot_start_at = members_at + places * sizeof(int);
  size_t slot_members_at = slot_start_at + (static_cast<size_t>(set.slots) + 1) * sizeof(int);
  size_t found_at = slot_members_at + slot_entries * sizeof(int);
  size_t lists_at = found_at + (set.wild != 0 ? places : 0) * sizeof(int);
  size_t beyond_at = lists_at + places * static_cast<size_t>(depths + 1) * sizeof(int);
  void* block = env.allocate(aligned(beyond_at + places));
  if (block == nullptr) wordgames::fail("Error: out of memory.\n");
  sp.block = block;
  char* base = static_cast<char*>(block);
  auto ints = [base](size_t at) { return reinterpret_cast<int*>(base + at); };
  sp.chain_size = n;
  sp.counts = reinterpret_cast<uint64_t*>(base + counts_at);
  sp.words = reinterpret_cast<const Candidate**>(base + words_at);
  sp.length = ints(length_at);
  sp.rank = ints(rank_at);
  sp.table = ints(table_at);
  sp.table_mask = table_size - 1;
  sp.group_start = ints(groups_at);
  sp.members = ints(members_at);
  sp.slot_start = ints(slot_start_at);
  sp.slot_members = ints(slot_members_at);
  sp.found = ints(found_at);
  sp.lists = ints(lists_at);
  sp.beyond = reinterpret_cast<unsigned char*>(base + beyond_at);

  Place place = 0;
  for (const Candidate* c = search.tables.first_of_length[0]; c != nullptr; c = c->next, ++place) {
    sp.words[place] = c;
    sp.length[place] = c->letter_count;
    std::copy(c->need.counts.word, c->need.counts.word + stride, sp.counts + static_cast<size_t>(place) * stride);
    sp.beyond[place] = static_cast<unsigned char>(c->need.beyond);
  }
  std::fill(sp.table, sp.table + table_size, 0);
  group_by_counts(sp, stride, sp.lists);
  list_by_letter(sp, set, stride);
  if (search.settings.sort_words) rank_by_letters(sp, sp.lists);
  for (Place p = 0; p < n; ++p) sp.lists[p] = p;
}

template <int K>
static void run_search(SetSearch& search) {
  if (search.letters.wild == 0)
    Search<K, false>(search).run();
  else
    Search<K, true>(search).run();
}

void search_sets(SetSearch& search) {
  switch (stride_for(search.letters.count_words)) {
    case 1: run_search<1>(search); break;
    case 2: run_search<2>(search); break;
    default: run_search<COUNT_WORDS>(search); break;
  }
}

}  // namespace wordgames::trumo
