// The letters set as an inventory of free letters and wild letters, the
// taking and giving back of a word's letters, and the candidate words: the
// words of the list that can be made from the set, chained by length.
#pragma once
#include <cstddef>
#include <cstdint>

#include "char_tables.h"
#include "run.h"
#include "settings.h"
#include "word_reader.h"
#include "writer.h"

constexpr int MAX_LETTERS = 100;     // letters and wild letters in a set
constexpr int LENGTH_TABLE = 100;    // entries of the tables by length, 0 to 99
constexpr unsigned char WILD = '?';  // inventory entry of the wild letters

struct LetterSet {
  unsigned char inventory[256];             // free count of each folded letter; '?' wild
  int total_letters;                        // letters and wild letters in the set
  unsigned char used_letters[MAX_LETTERS];  // the codes taken, in order; '?' for wild
  int used_count;                           // entries on used_letters
  int lengths_ascending[MAX_WORD_LENGTHS];  // word_lengths in ascending order
  // A quick test before taking: each letter of the set has a bit of its own
  // (the 63rd distinct letter and those after it share one, taken as always
  // free), and every code outside the set one more, never free.
  uint64_t letter_bit[256];
  unsigned char distinct[MAX_LETTERS];  // the set's letters, each once
  int distinct_count;
};

constexpr int OWN_BITS = 62;
constexpr uint64_t OUTSIDE_BIT = uint64_t{1} << 62;  // codes not in the set
constexpr uint64_t SHARED_BIT = uint64_t{1} << 63;   // distinct letters past OWN_BITS

// Letters as bits of letter_bit: those present once or more, and those
// present twice or more. For a word with no letter of its own bit three times
// or more, no letter on the shared bit and at most two outside the set, the
// bits tell exactly how many wild letters it wants.
struct LetterBits {
  uint64_t once;
  uint64_t twice;
  bool exact;
};

// One word of the list that can be made from the letters: the record, then
// its folded letters, then its text, in a single block.
struct Candidate {
  Candidate* next;         // next of the same length while reading; next of the chain after
  int letter_count;        // letters of the word, 1 to 98
  int text_length;         // bytes of its text, which may hold NUL bytes
  char* text;              // the word as printed, zero-ended, inside the same block
  LetterBits letter_bits;  // the letters it needs, once and twice
};

inline const unsigned char* letters_of(const Candidate* c) { return reinterpret_cast<const unsigned char*>(c + 1); }

// The candidates by length, then chained. Each candidate is a block of the
// run's allocator, released with the tables.
struct CandidateTables {
  Candidate* first_of_length[LENGTH_TABLE]{};  // entry 0 is the start of the chain once joined
  Candidate* last_of_length[LENGTH_TABLE]{};
  int count_of_length[LENGTH_TABLE]{};
  int shortest = LENGTH_TABLE;  // letter count of the shortest candidate; 100 while there is none
  int longest = 0;              // letter count of the longest candidate; 0 while there is none
  void (*release)(void* block) = nullptr;

  CandidateTables() = default;
  CandidateTables(const CandidateTables&) = delete;
  CandidateTables& operator=(const CandidateTables&) = delete;
  ~CandidateTables();
};

// The letters with one free count or more, and with two or more; wild
// letters are not in them.
inline LetterBits free_letter_bits(const LetterSet& set) {
  LetterBits bits{SHARED_BIT, SHARED_BIT, false};
  for (int i = 0; i < set.distinct_count; ++i) {
    unsigned char c = set.distinct[i];
    if (set.inventory[c] != 0) bits.once |= set.letter_bit[c];
    if (set.inventory[c] > 1) bits.twice |= set.letter_bit[c];
  }
  return bits;
}

// The number of bits set, without a call into the compiler's library.
inline int count_bits(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// False when a word that needs `need` surely cannot be taken with `free`
// free and `wild` free wild letters: each bit it needs that is not free
// wants a wild letter of its own. True then means the word can be taken
// when `need` is exact.
inline bool may_take(LetterBits need, LetterBits free, int wild) {
  uint64_t short_once = need.once & ~free.once;
  uint64_t short_twice = need.twice & ~free.twice;
  if (wild == 0) return (short_once | short_twice) == 0;
  return count_bits(short_once) + count_bits(short_twice) <= wild;
}

// Fills the inventory from the letters argument and narrows or replaces the
// settings' word-length range. A set of more than MAX_LETTERS, or word
// lengths that do not add up to it, end the run with a message on `out`.
void prepare_letters(const char* letters_arg, const CharTables& tables, TrumoSettings& s, LetterSet& set,
                     wordgames::Writer& out);

// Returns every letter taken since used_count was `mark`, latest first.
inline void give_back_letters(LetterSet& set, int mark) {
  while (set.used_count > mark) ++set.inventory[set.used_letters[--set.used_count]];
}

// Takes the word's letters out of the inventory, free letters before wild
// ones; true when the whole word could be taken. When it could not, the
// inventory is as it was.
inline bool take_letters(LetterSet& set, const unsigned char* letters, int n) {
  int mark = set.used_count;
  for (const unsigned char* p = letters; p < letters + n; ++p) {
    unsigned char c = *p;
    if (set.inventory[c] == 0) {
      if (set.inventory[WILD] == 0) {
        give_back_letters(set, mark);
        return false;
      }
      c = WILD;
    }
    --set.inventory[c];
    set.used_letters[set.used_count++] = c;
  }
  return true;
}

// Reads the whole list, keeps every word that can be made from the set and
// chains the candidates by ascending length, each in a block of env's
// allocator. Ends the run with status 0 and no output when no candidate, or
// too few of a given word length, is found; with status 1 when memory runs
// out.
void collect_candidates(WordReader& reader, const TrumoSettings& s, LetterSet& set, CandidateTables& t,
                        const wordgames::Env& env, wordgames::Writer& out);
