#include "letters.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

using wordgames::fail;

// The slots of the set's letters and their fields, laid out from the
// inventory before anything is taken.
static void lay_out_slots(LetterSet& set) {
  set.wild = set.inventory[WILD];
  set.slots = 0;
  set.full = PackedCounts{};
  set.guard = PackedCounts{};
  set.lowest = PackedCounts{};
  int word = 0;
  int low = 0;
  for (int c = 0; c < 256; ++c) {
    set.slot[c] = -1;
    int count = set.inventory[c];
    if (c == WILD || count == 0) continue;
    int width = std::bit_width(static_cast<unsigned>(count)) + 1;
    if (low + width > 64) {
      ++word;
      low = 0;
    }
    int slot = set.slots++;
    int top = low + width - 1;
    set.slot[c] = static_cast<signed char>(slot);
    set.field[slot] = Field{static_cast<unsigned>(c), count, static_cast<unsigned char>(word),
                            static_cast<unsigned char>(low), static_cast<unsigned char>(top)};
    set.full.word[word] |= static_cast<uint64_t>(count) << low;
    set.guard.word[word] |= uint64_t{1} << top;
    set.lowest.word[word] |= uint64_t{1} << low;
    set.slot_at[word][top] = static_cast<unsigned char>(slot);
    low += width;
  }
  set.count_words = word + 1;
}

void prepare_letters(const char* letters_arg, const CharTables& tables, TrumoSettings& s, LetterSet& set,
                     wordgames::Writer& out) {
  std::memset(set.inventory, 0, sizeof set.inventory);
  set.total_letters = 0;
  set.used_count = 0;
  for (const char* p = letters_arg; *p != 0; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    unsigned char code;
    if (c == '.' || c == '?')
      code = WILD;
    else if (tables.is_letter(c))
      code = tables.fold_map[c];
    else
      continue;  // dashes, spaces and other punctuation
    // Every letter taken during the search has a place on used_letters, and
    // no counter of the inventory can pass MAX_LETTERS.
    if (set.total_letters == MAX_LETTERS) fail(out, "Error: too many letters (at most 100).\n");
    ++set.inventory[code];
    ++set.total_letters;
  }

  lay_out_slots(set);

  if (s.lengths_given != 0) {
    int* ascending = set.lengths_ascending;
    std::copy(s.word_lengths, s.word_lengths + s.lengths_given, ascending);
    std::sort(ascending, ascending + s.lengths_given);
    long long sum = 0;  // entries may be as large as an int can hold
    for (int i = 0; i < s.lengths_given; ++i) sum += ascending[i];
    if (sum != set.total_letters) {
      out.format("Error: word lengths (%lld) don't agree with letters (%d).\n", sum, set.total_letters);
      wordgames::end_run(1);
    }
    s.min_len = ascending[0];
    s.max_len = ascending[s.lengths_given - 1];
  } else {
    // Leave room for the other words at their shortest; without a word count,
    // for at least one more word, so that every set has two words or more.
    int others = s.word_count != 0 ? s.word_count - 1 : 1;
    long long room = set.total_letters - static_cast<long long>(others) * s.min_len;
    if (room < s.max_len) s.max_len = static_cast<int>(room);
  }
}

LetterNeed need_of(const LetterSet& set, const unsigned char* letters, int n) {
  LetterNeed need{};
  int count[MAX_LETTERS]{};
  for (int i = 0; i < n; ++i) {
    int slot = slot_of(set, letters[i]);
    if (slot < 0)
      ++need.beyond;
    else
      ++count[slot];
  }
  for (int slot = 0; slot < set.slots; ++slot) {
    const Field& f = set.field[slot];
    int taken = std::min(count[slot], f.count);
    need.beyond += count[slot] - taken;
    need.counts.word[f.word] |= static_cast<uint64_t>(taken) << f.low;
  }
  return need;
}

// A candidate block: the record, the word's letters and a zero, the text
// and a zero. Running out of memory ends the run.
static Candidate* new_candidate(const LetterSet& set, const Word& word, const wordgames::Env& env,
                                wordgames::Writer& out) {
  size_t letters_size = static_cast<size_t>(word.count) + 1;
  size_t text_size = word.text_length + 1;
  void* block = env.allocate(sizeof(Candidate) + letters_size + text_size);
  if (block == nullptr) fail(out, "Error: out of memory.\n");
  Candidate* c = static_cast<Candidate*>(block);
  char* place = reinterpret_cast<char*>(c + 1);
  std::memcpy(place, word.letters, letters_size - 1);
  place[letters_size - 1] = 0;
  c->next = nullptr;
  c->letter_count = word.count;
  c->text_length = static_cast<int>(word.text_length);
  c->text = place + letters_size;
  std::memcpy(c->text, word.text, word.text_length);
  c->text[word.text_length] = 0;
  c->need = need_of(set, word.letters, word.count);
  return c;
}

// True when every length of the sorted list has as many candidates as the
// list names it.
static bool enough_of_each_length(const int* ascending, int count, const CandidateTables& t) {
  for (int i = 0; i < count;) {
    int length = ascending[i];
    int j = i;
    while (j < count && ascending[j] == length) ++j;
    int have = length > 0 && length < LENGTH_TABLE ? t.count_of_length[length] : 0;
    if (have < j - i) return false;
    i = j;
  }
  return true;
}

void collect_candidates(WordReader& reader, const TrumoSettings& s, LetterSet& set, CandidateTables& t,
                        const wordgames::Env& env, wordgames::Writer& out) {
  t.release = env.release;
  Word word;
  while (reader.next(s.min_len, s.max_len, word)) {
    if (!take_letters(set, word.letters, word.count)) continue;
    give_back_letters(set, 0);  // each word is tested against the whole set
    int n = word.count;
    Candidate* c = new_candidate(set, word, env, out);
    if (t.first_of_length[n] == nullptr)
      t.first_of_length[n] = c;
    else
      t.last_of_length[n]->next = c;
    t.last_of_length[n] = c;
    ++t.count_of_length[n];
    t.shortest = std::min(t.shortest, n);
    t.longest = std::max(t.longest, n);
  }

  if (t.longest == 0) wordgames::end_run(0);
  if (s.lengths_given != 0 && !enough_of_each_length(set.lengths_ascending, s.lengths_given, t)) wordgames::end_run(0);

  // Join the lists in place: each first_of_length entry still starts its
  // length's stretch of the chain.
  t.first_of_length[0] = t.first_of_length[t.shortest];
  Candidate* end = t.last_of_length[t.shortest];
  for (int length = t.shortest + 1; length <= t.longest; ++length) {
    if (t.first_of_length[length] == nullptr) continue;
    end->next = t.first_of_length[length];
    end = t.last_of_length[length];
  }
}

CandidateTables::~CandidateTables() {
  // Each length's candidates stand one after another from its first, in
  // its own list before the join and in its stretch of the chain after it.
  for (int length = 1; length < LENGTH_TABLE; ++length) {
    Candidate* c = first_of_length[length];
    for (int n = count_of_length[length]; n > 0; --n) {
      Candidate* next = c->next;
      release(c);
      c = next;
    }
  }
}
