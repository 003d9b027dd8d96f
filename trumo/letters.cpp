#include "letters.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text_codes.h"
#include "utf8.h"

namespace wordgames::trumo {

using wordgames::fail;

// The slots of the set's letters and their fields, laid out from its
// folded letters in ascending order.
static void lay_out_slots(LetterSet& set, const wordlist::Code* letters, int n) {
  set.slots = 0;
  set.wide_count = 0;
  set.full = PackedCounts{};
  set.guard = PackedCounts{};
  set.lowest = PackedCounts{};
  std::memset(set.slot, -1, sizeof set.slot);
  int word = 0;
  int low = 0;
  for (int i = 0; i < n;) {
    wordlist::Code c = letters[i];
    int j = i;
    while (j < n && letters[j] == c) ++j;
    int count = j - i;
    i = j;
    int width = std::bit_width(static_cast<unsigned>(count)) + 1;
    if (low + width > 64) {
      ++word;
      low = 0;
    }
    int slot = set.slots++;
    int top = low + width - 1;
    if (c < wordlist::FIRST_WIDE_CODE) {
      set.slot[c] = static_cast<signed char>(slot);
    } else {
      set.wide_code[set.wide_count] = c;
      set.wide_slot[set.wide_count++] = static_cast<signed char>(slot);
    }
    set.field[slot] = Field{count, static_cast<unsigned char>(word), static_cast<unsigned char>(low),
                            static_cast<unsigned char>(top)};
    set.full.word[word] |= static_cast<uint64_t>(count) << low;
    set.guard.word[word] |= uint64_t{1} << top;
    set.lowest.word[word] |= uint64_t{1} << low;
    set.slot_at[word][top] = static_cast<unsigned char>(slot);
    low += width;
  }
  set.count_words = word + 1;
}

int slot_of(const LetterSet& set, wordlist::Code code) {
  if (code < wordlist::FIRST_WIDE_CODE) return set.slot[code];
  const wordlist::Code* end = set.wide_code + set.wide_count;
  const wordlist::Code* at = std::lower_bound(set.wide_code, end, code);
  return at != end && *at == code ? set.wide_slot[at - set.wide_code] : -1;
}

void prepare_letters(const char* letters_arg, const wordlist::CharTables& tables, TrumoSettings& s, LetterSet& set,
                     wordgames::Writer& out) {
  wordlist::Code letters[MAX_LETTERS];
  int n = 0;
  set.total_letters = 0;
  set.wild = 0;
  for (wordlist::Code c : wordlist::codes_of_text(letters_arg)) {
    bool wild = c == '.' || c == '?';
    if (!wild && !tables.has(c, wordlist::CLS_LETTER)) continue;  // dashes, spaces and other punctuation
    // No count of a slot, nor of the wild letters, can pass MAX_LETTERS.
    if (set.total_letters == MAX_LETTERS) fail(out, "Error: too many letters (at most 100).\n");
    ++set.total_letters;
    if (wild)
      ++set.wild;
    else
      letters[n++] = tables.fold(c);
  }
  std::sort(letters, letters + n);
  lay_out_slots(set, letters, n);

  if (s.lengths_given != 0) {
    int* ascending = set.lengths_ascending;
    std::copy(s.word_lengths, s.word_lengths + s.lengths_given, ascending);
    std::sort(ascending, ascending + s.lengths_given);
    long long sum = 0;  // entries may be as large as an int can hold
    for (int i = 0; i < s.lengths_given; ++i) sum += ascending[i];
    if (sum != set.total_letters) {
      char message[100];
      std::snprintf(message, sizeof message, "Error: word lengths (%lld) don't agree with letters (%d).\n", sum,
                    set.total_letters);
      wordgames::fail(out, message);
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

// The letters key of a word: each folded code in the UTF-8 form of its
// value, then a zero; returns its length without the zero. `key` has room
// for four bytes a letter and the zero.
static size_t letters_key(const wordlist::Word& word, unsigned char* key) {
  size_t at = 0;
  word.with_letters([&](const auto* held) {
    for (int i = 0; i < word.count; ++i) at += static_cast<size_t>(wordgames::encode_utf8(held[i], key + at));
  });
  key[at] = 0;
  return at;
}

// A candidate block: the record, the letters key and its zero, the text
// and a zero. Running out of memory ends the run.
static Candidate* new_candidate(const LetterNeed& need, const wordlist::Word& word, const wordgames::Env& env,
                                wordgames::Writer& out) {
  unsigned char key[wordgames::MAX_CHAR_BYTES * MAX_LETTERS + 1];
  size_t letters_size = letters_key(word, key) + 1;
  size_t text_size = word.text_length + 1;
  void* block = env.allocate(sizeof(Candidate) + letters_size + text_size);
  if (block == nullptr) fail(out, "Error: out of memory.\n");
  Candidate* c = static_cast<Candidate*>(block);
  char* place = reinterpret_cast<char*>(c + 1);
  std::memcpy(place, key, letters_size);
  c->next = nullptr;
  c->letter_count = word.count;
  c->text_length = static_cast<int>(word.text_length);
  c->text = place + letters_size;
  std::memcpy(c->text, word.text, word.text_length);
  c->text[word.text_length] = 0;
  c->need = need;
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

void collect_candidates(wordlist::WordReader& reader, const TrumoSettings& s, LetterSet& set, CandidateTables& t,
                        const wordgames::Env& env, wordgames::Writer& out) {
  t.release = env.release;
  wordlist::Word word;
  while (reader.next(word)) {
    LetterNeed need;
    bool fits = word.with_letters([&](const auto* held) { return need_of(set, held, word.count, need); });
    if (!fits) continue;
    int n = word.count;
    Candidate* c = new_candidate(need, word, env, out);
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

}  // namespace wordgames::trumo
