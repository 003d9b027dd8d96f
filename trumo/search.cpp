#include "search.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "memo.h"
#include "set_printer.h"

namespace wordgames::trumo {

// A set is a sequence of candidates in chain order: each word is the one
// before it or a later one, so the sets come out ordered by the place of
// their first word, then of their second, and so on.
//
// The search never walks into a dead end twice. A state is the letters
// still free and what is still asked of the words to come; its reach is
// the last place at which a set of words that uses exactly its letters can
// begin, found once and remembered (memo.h): every such set has a word
// with the free letter that the fewest candidates have, so only those
// words are tried for it, from the last place down, each with the reach
// of what it leaves. A word is a step from a state when it fits, is short
// enough for the words after it, and what it leaves reaches as far as the
// word itself; so every step leads to a set. The steps of each state the
// sets go through are found once and kept in a graph of the states, and
// the sets are written by walking it. When the graph has no more room, the
// steps of a state are found anew each time, still from the remembered
// reaches.
//
// The word that ends a set uses every letter left: its counts are the free
// counts, and as many more as the wild letters left, the rest of its
// letters taking the wild letters too. Such words are found by their
// counts in the groups of equal counts (one look-up without wild letters).

namespace {
using Place = int;
constexpr int NOWHERE = -1;        // the reach of a state no set uses up
constexpr int ANYWHERE = INT_MAX;  // the reach of a state with nothing left to find

// A set of word lengths, 0 to 127.
struct LengthMask {
  uint64_t w[2];
  void add(int length) { w[length >> 6] |= uint64_t{1} << (length & 63); }
  bool has(int length) const { return ((w[length >> 6] >> (length & 63)) & 1) != 0; }
};

// A stretch of lengths: lo to hi letters, none when hi < lo.
struct Lengths {
  int lo;
  int hi;
};

// The lengths each depth may have, from the word count or the word
// lengths, and the code of what is still asked of a state's words: 0
// without a count or lengths; the words still to come with a count; with
// word lengths, how many of each length are still to come, as the digits
// of a number in mixed radix (one digit per distinct length).
class Shape {
 public:
  explicit Shape(const SetSearch& search)
      : count_(search.settings.word_count),
        lengths_(search.settings.lengths_given),
        ascending_(search.letters.lengths_ascending),
        shortest_(search.tables.shortest),
        longest_(search.tables.longest) {
    if (lengths_ == 0) return;
    // Each length is a candidate's, 1 to 99: lengths without candidates
    // leave nothing to search.
    uint64_t radix = 1;
    for (int i = 0; i < lengths_;) {
      int length = ascending_[i];
      int j = i;
      while (j < lengths_ && ascending_[j] == length) ++j;
      radix_[length] = radix;
      digits_[length] = j - i;
      radix *= static_cast<uint64_t>(j - i + 1);
      i = j;
    }
    suffix_[lengths_] = 0;
    for (int d = lengths_ - 1; d >= 0; --d) suffix_[d] = suffix_[d + 1] + radix_[ascending_[d]];
  }

  // The lengths of a word at `depth` that some word of at least its length
  // follows, with `rest` letters free.
  Lengths inner(int depth, int rest) const {
    if (lengths_ != 0) return depth < lengths_ - 1 ? Lengths{ascending_[depth], ascending_[depth]} : Lengths{1, 0};
    if (count_ == 0) return {1, rest / 2};
    int words = count_ - depth;  // this one included
    if (words < 2) return {1, 0};
    return {1, std::min(rest / words, rest - (words - 1) * shortest_)};
  }

  // True when a word at `depth` may end a set.
  bool last_at(int depth) const {
    if (lengths_ != 0) return depth == lengths_ - 1;
    return count_ == 0 || depth == count_ - 1;
  }

  // What is asked of the words from `depth` on.
  uint64_t code_at(int depth) const {
    if (lengths_ != 0) return suffix_[depth];
    return count_ == 0 ? 0 : static_cast<uint64_t>(count_ - depth);
  }

  // True when nothing more is asked: a state with no letters left is a set.
  bool done(uint64_t code) const { return (count_ == 0 && lengths_ == 0) || code == 0; }

  // True when no more words are asked for.
  bool exhausted(uint64_t code) const { return (count_ != 0 || lengths_ != 0) && code == 0; }

  // True when a word of `length` letters may be one of the words still to
  // come, in any order, `rest` letters being free.
  bool allows(uint64_t code, int length, int rest) const {
    if (lengths_ != 0) return digits_[length] != 0 && (code / radix_[length]) % (digits_[length] + 1) != 0;
    if (length == rest) return count_ == 0 || code == 1;
    if (count_ == 0) return rest - length >= shortest_;
    if (code < 2) return false;
    uint64_t others = code - 1;
    return static_cast<uint64_t>(rest - length) >= others * static_cast<uint64_t>(shortest_) &&
           static_cast<uint64_t>(rest - length) <= others * static_cast<uint64_t>(longest_);
  }

  // The lengths that allows() lets through.
  LengthMask allowed(uint64_t code, int rest) const {
    LengthMask m{};
    if (lengths_ != 0) {
      for (int length = 1; length < LENGTH_TABLE && length <= rest; ++length)
        if (digits_[length] != 0 && allows(code, length, rest)) m.add(length);
      return m;
    }
    int lo = 1;
    int hi = rest - shortest_;
    if (count_ == 0) {
      m.add(rest);
    } else {
      if (code == 1) m.add(rest);
      if (code < 2) return m;
      uint64_t others = code - 1;
      hi = static_cast<int>(
          std::max<int64_t>(0, rest - static_cast<int64_t>(std::min<uint64_t>(others, rest)) * shortest_));
      int64_t most = static_cast<int64_t>(std::min<uint64_t>(others, rest)) * longest_;
      lo = static_cast<int>(std::max<int64_t>(1, rest - most));
    }
    for (int length = lo; length <= hi && length < LENGTH_TABLE; ++length) m.add(length);
    return m;
  }

  // The most words that a state with `rest` letters may still take.
  int most_words(uint64_t code, int rest) const {
    if (lengths_ != 0) {
      int words = 0;
      for (int length = 1; length < LENGTH_TABLE; ++length)
        if (digits_[length] != 0) words += static_cast<int>((code / radix_[length]) % (digits_[length] + 1));
      return words;
    }
    int by_letters = rest / shortest_;
    return count_ == 0 ? by_letters : static_cast<int>(std::min<uint64_t>(code, static_cast<uint64_t>(by_letters)));
  }

  // What is asked of the words after one of `length` letters.
  uint64_t after(uint64_t code, int length) const {
    if (lengths_ != 0) return code - radix_[length];
    return count_ == 0 ? 0 : code - 1;
  }

 private:
  int count_;
  int lengths_;
  const int* ascending_;
  int shortest_;
  int longest_;
  uint64_t radix_[LENGTH_TABLE]{};
  int digits_[LENGTH_TABLE]{};
  uint64_t suffix_[MAX_WORD_LENGTHS + 1]{};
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

// A state as the search carries it.
template <int K>
struct State {
  Counts<K> free;
  int wilds;
  int rest;  // letters and wild letters free
  uint64_t code;

  StateKey<K> key() const {
    StateKey<K> k;
    for (int i = 0; i < K; ++i) k.w[i] = free.w[i];
    k.tag = state_tag(code, wilds);
    return k;
  }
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
        length_(search.space.length),
        shortest_(search.tables.shortest),
        progress_(search.progress),
        reach_(Memory{search.space.allocate, search.space.release}),
        graph_(Memory{search.space.allocate, search.space.release}) {
    for (int k = 0; k < K; ++k) guard_[k] = set_.guard.word[k];
    int n = space_.chain_size;
    for (int length = 0; length <= LENGTH_TABLE; ++length)
      first_of_[length] = static_cast<Place>(std::lower_bound(length_, length_ + n, length) - length_);
  }

  void run() {
    State<K> all;
    for (int k = 0; k < K; ++k) all.free.w[k] = set_.full.word[k];
    all.wilds = set_.wild;
    all.rest = set_.total_letters;
    all.code = shape_.code_at(0);
    // Whether there is any set at all is found first, from the fewest
    // words; then the first words are tried in turn, each once: the start
    // of the chain is walked without a node of its own.
    const Place* chain = space_.all;
    if (reach(all, chain, chain + space_.chain_size, 0) == NOWHERE) return;
    walk_anew<true>(0, all, 0, chain, chain_end());
  }

 private:
  const uint64_t* counts_of(Place q) const { return counts_ + static_cast<size_t>(q) * K; }

  // The place of the first word of `length` letters or more.
  Place first_of(int length) const { return first_of_[std::clamp(length, 0, LENGTH_TABLE)]; }

  // Takes the word's letters from `free` into `left`, free letters before
  // wild ones; returns the wild letters it needs of the `wilds` free, or -1
  // when it does not fit.
  int take_fit(const Counts<K>& free, int wilds, Place q, Counts<K>& left) const {
    const uint64_t* need = counts_of(q);
    if (!Wild || wilds == 0) {
      // No field may run short, and a word that wants wild letters does
      // not fit (there are none such without wild letters in the set).
      uint64_t short_of = Wild ? space_.beyond[q] : 0;
      for (int k = 0; k < K; ++k) {
        uint64_t d = (free.w[k] | guard_[k]) - need[k];
        short_of |= ~d & guard_[k];
        left.w[k] = d & ~guard_[k];
      }
      return short_of == 0 ? 0 : -1;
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
    return taken <= wilds ? taken : -1;
  }

  const Field& field_at(int k, int top) const { return set_.field[set_.slot_at[k][top]]; }

  // The value bits of the field whose guard is bit `top` of word k.
  uint64_t field_value(int k, int top) const { return (uint64_t{1} << top) - (uint64_t{1} << field_at(k, top).low); }
  // How many letters that field of `d`, free counts with guards less a
  // word's counts, has run short by.
  int shortfall(uint64_t d, int top, uint64_t value, int k) const {
    return static_cast<int>(((uint64_t{1} << top) - (d & value)) >> field_at(k, top).low);
  }

  // The state that the word at `q` leaves of `s`; false when it does not
  // fit.
  bool leave(const State<K>& s, Place q, uint64_t code, State<K>& left) const {
    int needed = take_fit(s.free, s.wilds, q, left.free);
    if (needed < 0) return false;
    left.wilds = s.wilds - needed;
    left.rest = s.rest - length_[q];
    left.code = code;
    return true;
  }

  // The words of list..end that fit the state and may be among the words
  // still asked for, written at `out`; returns their end. With `cover`,
  // also which letters they have: at least one of them, two, three or more.
  Place* fitting(const State<K>& s, const Place* list, const Place* end, Place* out, Counts<K>* cover) const {
    end = std::lower_bound(list, end, first_of(s.rest + 1));  // the places ascend by length
    LengthMask lengths = shape_.allowed(s.code, s.rest);
    if (Wild && s.wilds != 0) {
      for (; list < end; ++list) {
        Place q = *list;
        Counts<K> left;
        if (!lengths.has(length_[q]) || take_fit(s.free, s.wilds, q, left) < 0) continue;
        *out++ = q;
        if (cover != nullptr) add_cover(cover, has_of(q), ~uint64_t{0});
      }
      return out;
    }
    // Without wild letters free, a word fits when no field runs short and
    // it wants none: one test a word, without a branch.
    uint64_t guarded[K];
    for (int k = 0; k < K; ++k) guarded[k] = s.free.w[k] | guard_[k];
    if (cover != nullptr)
      for (int k = 0; k < K; ++k) cover[0].w[k] = cover[1].w[k] = cover[2].w[k] = 0;
    for (; list < end; ++list) {
      Place q = *list;
      const uint64_t* need = counts_of(q);
      uint64_t short_of = Wild ? space_.beyond[q] : 0;
      for (int k = 0; k < K; ++k) short_of |= ~(guarded[k] - need[k]) & guard_[k];
      if (short_of != 0 || !lengths.has(length_[q])) continue;
      *out++ = q;
      if (cover != nullptr) add_cover(cover, has_of(q), ~uint64_t{0});
    }
    return out;
  }

  // Counts the letters a word has into `cover`, under `mask`.
  static void add_cover(Counts<K>* cover, const uint64_t* has, uint64_t mask) {
    for (int k = 0; k < K; ++k) {
      uint64_t h = has[k] & mask;
      cover[2].w[k] |= cover[1].w[k] & h;
      cover[1].w[k] |= cover[0].w[k] & h;
      cover[0].w[k] |= h;
    }
  }

  // The last place at which a set of words that uses up the state can
  // begin; NOWHERE when there is none. The words of all its sets are among
  // list..end, and the lists of `level` and deeper are free to use.
  int reach(const State<K>& s, const Place* list, const Place* end, int level) {
    if (s.rest == 0) return shape_.done(s.code) ? ANYWHERE : NOWHERE;
    if (s.rest < shortest_ || shape_.exhausted(s.code)) return NOWHERE;
    StateKey<K> key = s.key();
    if (const int* known = reach_.find(key)) return *known;
    int found = look_for_reach(s, list, end, level);
    reach_.store(key, s.rest, found);
    return found;
  }

  // Every set of the state has a word with each of its free letters. A
  // letter that no word which fits has leaves no set; else the words that
  // have the letter fewest of them have are tried (one alone must be in
  // every set), from the last down, each with the reach of what it leaves.
  // A set's first word is its word of the lowest place, so the word at q
  // gives at most q; the first that gives its own place ends the look.
  int look_for_reach(const State<K>& s, const Place* list, const Place* end, int level) {
    if (progress_ != nullptr) progress_->tick();
    if ((!Wild || s.wilds == 0) && shape_.most_words(s.code, s.rest) <= 2) return reach_in_two(s);
    Place* fit = level_list(level);
    Counts<K> cover[3];  // letters that one word, two, three or more have
    Place* fit_end = fitting(s, list, end, fit, cover);
    Counts<K> free = nonzero(s.free.w);
    int word = -1;  // the letter to try words of: its guard bit in word `word`
    uint64_t bit = 0;
    for (int k = 0; k < K; ++k)
      if ((free.w[k] & ~cover[0].w[k]) != 0) return NOWHERE;
    for (int times = 1; times < 3 && word < 0; ++times)
      for (int k = 0; k < K && word < 0; ++k) {
        uint64_t few = free.w[k] & ~cover[times].w[k];
        if (few != 0) {
          word = k;
          bit = few & -few;
        }
      }
    if (word < 0) rarest_letter(free, word, bit);
    int best = NOWHERE;
    for (Place* p = fit_end; p > fit;) {
      Place q = *--p;
      if (q <= best) break;
      if (level == 0 && progress_ != nullptr)  // the words a set may begin with, looked at from the last
        progress_->first_words(static_cast<int>(fit_end - p), static_cast<int>(fit_end - fit));
      if (word >= 0 && (has_of(q)[word] & bit) == 0) continue;  // else only wild letters are left
      int length = length_[q];
      State<K> left{};
      leave(s, q, shape_.after(s.code, length), left);
      int from = std::min(q, reach(left, fit, fit_end, level + 1));
      if (from > best) {
        best = from;
        if (best == q) break;
      }
    }
    return best;
  }

  // The reach of a state without wild letters that one or two words use
  // up: the last word is found by its counts, and the other, if any, among
  // the words of the free letter that the fewest candidates have, without
  // looking through the words that fit.
  int reach_in_two(const State<K>& s) const {
    int best = NOWHERE;
    if (shape_.allows(s.code, s.rest, s.rest)) best = last_of_group(s.free, s.rest);
    if (shape_.most_words(s.code, s.rest) < 2) return best;
    int word = -1;
    uint64_t bit = 0;
    rarest_letter(nonzero(s.free.w), word, bit);
    int slot = set_.slot_at[word][std::countr_zero(bit)];
    const Place* first = space_.slot_members + space_.slot_start[slot];
    const Place* last = space_.slot_members + space_.slot_start[slot + 1];
    last = std::lower_bound(first, last, first_of(s.rest));  // and shorter than the state
    while (last > first) {
      Place q = *--last;
      if (q <= best) break;
      int length = length_[q];
      if (!shape_.allows(s.code, length, s.rest)) continue;
      uint64_t after = shape_.after(s.code, length);
      int rest = s.rest - length;
      State<K> left{};
      if (!shape_.allows(after, rest, rest) || !leave(s, q, after, left)) continue;
      best = std::max(best, std::min(q, last_of_group(left.free, rest)));
    }
    return best;
  }

  // The last place of a word of `rest` letters with these counts, or
  // NOWHERE.
  int last_of_group(const Counts<K>& counts, int rest) const {
    const Place* first;
    const Place* last;
    return last_words(counts, rest, 0, first, last) ? last[-1] : NOWHERE;
  }

  // Of the free letters (guard bits), the one that the fewest candidates
  // have; word -1 when none is free.
  void rarest_letter(const Counts<K>& free, int& word, uint64_t& bit) const {
    int fewest = INT_MAX;
    for (int k = 0; k < K; ++k)
      for (uint64_t m = free.w[k]; m != 0; m &= m - 1) {
        int slot = set_.slot_at[k][std::countr_zero(m)];
        int size = space_.slot_start[slot + 1] - space_.slot_start[slot];
        if (size < fewest) {
          fewest = size;
          word = k;
          bit = m & -m;
        }
      }
  }

  // The guard bits of the fields that are not zero.
  Counts<K> nonzero(const uint64_t* counts) const {
    Counts<K> bits;
    for (int k = 0; k < K; ++k) bits.w[k] = ((counts[k] | guard_[k]) - set_.lowest.word[k]) & guard_[k];
    return bits;
  }

  const uint64_t* has_of(Place q) const { return space_.has + static_cast<size_t>(q) * K; }
  Place* level_list(int level) const { return space_.lists + static_cast<size_t>(level) * space_.chain_size; }

  // Calls step(q, left, ends) for each step from the state `s` at `depth`
  // whose word stands at `from` or later, in chain order: `left` is the
  // state it leaves, `ends` true when the word ends the set. The first
  // words of all (Root) are counted for the progress line as they are
  // tried.
  template <bool Root, class Step>
  void for_each_step(int depth, const State<K>& s, Place from, const Place* among, const Place* among_end,
                     Step&& step) {
    Lengths inner = shape_.inner(depth, s.rest);
    if (inner.hi >= inner.lo) {
      // The words that fit: the words of every set of the state, and of
      // every state it leads to.
      const Place* list = level_list(depth);
      const Place* list_end = fitting(s, among, among_end, level_list(depth), nullptr);
      level_end_[depth] = list_end;
      const Place* p = std::lower_bound(list, list_end, std::max(from, first_of(inner.lo)));
      const Place* stop = std::lower_bound(p, list_end, first_of(inner.hi + 1));
      uint64_t next = shape_.code_at(depth + 1);
      const Place* start = p;
      for (; p < stop; ++p) {
        if (Root && progress_ != nullptr)
          progress_->first_words(static_cast<int>(p - start), static_cast<int>(stop - start));
        Place q = *p;
        State<K> left{};
        leave(s, q, next, left);
        if (reach(left, list, list_end, depth + 1) >= q) step(q, left, false);
      }
    }
    if (!shape_.last_at(depth)) return;
    State<K> none{};
    if (Wild && s.wilds != 0) {
      last_rest_ = s.rest;
      last_before_ = from;
      found_ = 0;
      gather(s.free, 0, s.wilds);
      std::sort(space_.found, space_.found + found_);
      for (int i = 0; i < found_; ++i) step(space_.found[i], none, true);
      return;
    }
    const Place* first;
    const Place* last;
    if (last_words(s.free, s.rest, from, first, last))
      for (; first < last; ++first) step(*first, none, true);
  }

  const Place* chain_end() const { return space_.all + space_.chain_size; }

  // Writes every set that the state `s` at `depth` ends with words from
  // `from` on; the words of its sets are among..among_end.
  void walk_state(int depth, const State<K>& s, Place from, const Place* among, const Place* among_end) {
    int node = graph_.find_or_add(s.key(), s.rest);
    if (node >= 0)
      walk(depth, node, from);
    else
      walk_anew<false>(depth, s, from, among, among_end);
  }

  // The same through the state's node, its steps found the first time.
  void walk(int depth, int node, Place from, int* skip = nullptr) {
    if (graph_.node(node).steps < 0) {
      State<K> s = state_of(node);
      if (!find_steps(depth, node, s)) {
        walk_anew<false>(depth, s, from, space_.all, chain_end());
        return;
      }
    }
    const auto& n = graph_.node(node);
    Step* step = n.first;
    Step* end = step + n.steps;
    Step* ends = step + n.inner;  // the words that end a set come last
    // Where the steps from `from` on begin is looked up once for each step
    // that leads here, and kept in it.
    if (skip != nullptr && *skip >= 0) {
      step += *skip;
    } else {
      if (step < end && step->place < from)
        step = std::lower_bound(step, end, from, [](const Step& a, Place q) { return a.place < q; });
      if (skip != nullptr) *skip = static_cast<int>(step - n.first);
    }
    for (Step* at = step; at < ends; ++at) {
      Place q = at->place;
      printer_.choose(depth, q);
      if (at->node >= 0) {
        walk(depth + 1, at->node, q, &at->skip);
        continue;
      }
      State<K> left{};
      leave(state_of(node), q, shape_.code_at(depth + 1), left);
      walk_state(depth + 1, left, q, space_.all, chain_end());
    }
    if (step < ends) step = ends;
    if (step < end) finish_each(depth, step, end);
  }

  // The state of a node, from its key.
  State<K> state_of(int node) {
    const auto& n = graph_.node(node);
    State<K> s;
    for (int k = 0; k < K; ++k) s.free.w[k] = n.key.w[k];
    uint64_t tag = n.key.tag - 1;
    s.wilds = static_cast<int>(tag & 0xff);
    s.code = tag >> 8;
    s.rest = n.rest;
    return s;
  }

  // The same without a node: the steps found as they are taken.
  template <bool Root>
  void walk_anew(int depth, const State<K>& s, Place from, const Place* among, const Place* among_end) {
    for_each_step<Root>(depth, s, from, among, among_end, [&](Place q, const State<K>& left, bool ends) {
      if (ends) {
        finish(depth, q);
        return;
      }
      printer_.choose(depth, q);
      walk_state(depth + 1, left, q, level_list(depth), level_end_[depth]);
    });
  }

  // Finds the node's steps and keeps them; false when there is no room.
  bool find_steps(int depth, int node, const State<K>& s) {
    int count = 0;
    int inner = 0;
    Step* steps = space_.steps;
    for_each_step<false>(depth, s, 0, space_.all, chain_end(), [&](Place q, const State<K>& left, bool ends) {
      steps[count++] = Step{q, ends ? ENDS : graph_.find_or_add(left.key(), left.rest)};
      inner += !ends;
    });
    return graph_.set_steps(node, steps, count, inner);
  }

  void finish(int depth, Place q) {
    printer_.finish(depth, q);
    if (progress_ != nullptr) progress_->found_set();
  }

  // The sets that each of the steps first..last ends.
  void finish_each(int depth, const Step* first, const Step* last) {
    printer_.finish_each(depth, first, last);
    if (progress_ != nullptr) progress_->found_sets(static_cast<int>(last - first));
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
  int shortest_;
  Progress* progress_;
  uint64_t guard_[K];
  Place first_of_[LENGTH_TABLE + 1];
  const Place* level_end_[MAX_LETTERS + 1];  // the end of each depth's list, where for_each_step wrote one
  ReachTable<K> reach_;
  SetGraph<K> graph_;
  int last_rest_ = 0;  // what gather looks for
  Place last_before_ = 0;
  int found_ = 0;
};

// The most words a set can have.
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
  size_t slot_entries = 0;
  for (const Candidate* c = search.tables.first_of_length[0]; c != nullptr; c = c->next)
    for (int slot = 0; slot < set.slots; ++slot) slot_entries += has_letter(c->need.counts.word, set.field[slot]);
  size_t text_bytes = SetPrinter::COPY_BLOCK;
  for (const Candidate* c = search.tables.first_of_length[0]; c != nullptr; c = c->next)
    text_bytes += static_cast<size_t>(c->text_length);
  size_t table_size = 2;
  while (table_size < 2 * places) table_size *= 2;

  // One block: the 8-byte entries first, then the ints, then the bytes.
  int depths = std::min(most_words(search), MAX_LETTERS);
  size_t counts_at = 0;
  size_t has_at = counts_at + places * static_cast<size_t>(stride) * sizeof(uint64_t);
  size_t words_at = has_at + places * static_cast<size_t>(stride) * sizeof(uint64_t);
  size_t length_at = words_at + places * sizeof(Candidate*);
  size_t rank_at = length_at + places * sizeof(int);
  size_t table_at = rank_at + (search.settings.sort_words ? places : 0) * sizeof(int);
  size_t groups_at = table_at + table_size * sizeof(int);
  size_t members_at = groups_at + (places + 1) * sizeof(int);
  size_t slot_start_at = members_at + places * sizeof(int);
  size_t slot_members_at = slot_start_at + (static_cast<size_t>(set.slots) + 1) * sizeof(int);
  size_t found_at = slot_members_at + slot_entries * sizeof(int);
  size_t all_at = found_at + (set.wild != 0 ? places : 0) * sizeof(int);
  size_t lists_at = all_at + places * sizeof(int);
  size_t steps_at = aligned(lists_at + places * static_cast<size_t>(depths + 1) * sizeof(int));
  size_t text_at_at = steps_at + places * sizeof(Step);
  size_t beyond_at = text_at_at + places * sizeof(int);
  size_t texts_at = beyond_at + places;
  void* block = env.allocate(aligned(texts_at + text_bytes));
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
  sp.all = ints(all_at);
  sp.lists = ints(lists_at);
  sp.has = reinterpret_cast<uint64_t*>(base + has_at);
  sp.steps = reinterpret_cast<Step*>(base + steps_at);
  sp.beyond = reinterpret_cast<unsigned char*>(base + beyond_at);
  sp.text_at = ints(text_at_at);
  char* texts = base + texts_at;
  sp.texts = texts;

  Place place = 0;
  for (const Candidate* c = search.tables.first_of_length[0]; c != nullptr; c = c->next, ++place) {
    sp.words[place] = c;
    sp.length[place] = c->letter_count;
    uint64_t* counts = sp.counts + static_cast<size_t>(place) * stride;
    std::copy(c->need.counts.word, c->need.counts.word + stride, counts);
    for (int k = 0; k < stride; ++k)
      sp.has[static_cast<size_t>(place) * stride + k] =
          ((counts[k] | set.guard.word[k]) - set.lowest.word[k]) & set.guard.word[k];
    sp.beyond[place] = static_cast<unsigned char>(c->need.beyond);
    sp.text_at[place] = place == 0 ? 0 : sp.text_at[place - 1] + sp.words[place - 1]->text_length;
    std::memcpy(texts + sp.text_at[place], c->text, static_cast<size_t>(c->text_length));
  }
  std::memset(texts + text_bytes - SetPrinter::COPY_BLOCK, 0, SetPrinter::COPY_BLOCK);
  std::fill(sp.table, sp.table + table_size, 0);
  // The steps' room serves the grouping and the ranking, two places per
  // candidate, before the search.
  int* scratch = reinterpret_cast<int*>(sp.steps);
  group_by_counts(sp, stride, scratch);
  list_by_letter(sp, set, stride);
  if (search.settings.sort_words) rank_by_letters(sp, scratch);
  for (Place p = 0; p < n; ++p) sp.all[p] = p;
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
