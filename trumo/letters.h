// The letters set as slots of packed counts and wild letters, what a word
// needs of it, and the candidate words: the words of the list that can be
// made from the set, chained by length.
#pragma once
#include <cstddef>
#include <cstdint>

#include "char_tables.h"
#include "run.h"
#include "settings.h"
#include "text_limits.h"
#include "word_reader.h"
#include "writer.h"

namespace wordgames::trumo {

constexpr int LENGTH_TABLE = 100;  // entries of the tables by length, 0 to 99

// Counts of the set's letters packed into 64-bit words. Each distinct
// letter of the set has a slot, 0 to slots - 1, and each slot a field of
// its own in one of the words: wide enough for the set's count of that
// letter, with one bit more above it, its guard. With the guard bits set in
// the free counts, subtracting a word's counts leaves a guard bit clear
// exactly where the word needs more of that letter than is free, so one
// subtraction per word tests every letter at once. A set of MAX_LETTERS
// letters fits in COUNT_WORDS words whatever its letters.
constexpr int COUNT_WORDS = 4;

struct PackedCounts {
  uint64_t word[COUNT_WORDS];
};

// What a word needs of the set: its count of each slot's letter, up to the
// set's count of it, and the rest of its letters, which only wild letters
// can give: those beyond the set's count and those with no slot.
struct LetterNeed {
  PackedCounts counts;
  int beyond;
};

// Where a slot's count stands in PackedCounts.
struct Field {
  int count;           // how many of its letter the set holds
  unsigned char word;  // the word of PackedCounts
  unsigned char low;   // the field's lowest bit
  unsigned char top;   // its guard bit
};

struct LetterSet {
  int total_letters;                        // letters and wild letters in the set
  int lengths_ascending[MAX_WORD_LENGTHS];  // word_lengths in ascending order
  int wild;                                 // wild letters in the set

  // The slots, one per distinct letter in ascending order of code, and
  // their fields.
  signed char slot[256];                  // each folded byte code's slot; -1: no letter of the set
  wordlist::Code wide_code[MAX_LETTERS];  // the set's folded codes beyond a byte, ascending
  signed char wide_slot[MAX_LETTERS];     // and their slots
  int wide_count;
  int slots;
  Field field[MAX_LETTERS];
  int count_words;                         // words of PackedCounts in use, 1 or more
  PackedCounts full;                       // the set's own counts
  PackedCounts guard;                      // the top bit of every field
  PackedCounts lowest;                     // the lowest bit of every field
  unsigned char slot_at[COUNT_WORDS][64];  // at each guard bit: the field's slot
};

// The slot of a folded letter, or -1 when the set does not hold it.
inline int slot_of(const LetterSet& set, unsigned char code) { return set.slot[code]; }
int slot_of(const LetterSet& set, wordlist::Code code);

// One word of the list that can be made from the letters: the record, then
// its folded letters as a key that compares as the codes do (each code in
// the UTF-8 form of its value, so bytes and ASCII stay themselves), then its
// text, in a single block.
struct Candidate {
  Candidate* next;   // next of the same length while reading; next of the chain after
  int letter_count;  // letters of the word, 1 to 98
  int text_length;   // bytes of its text, which may hold NUL bytes
  char* text;        // the word as printed, zero-ended, inside the same block
  LetterNeed need;   // its letters by slot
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

// Fills the inventory from the letters argument and narrows or replaces the
// settings' word-length range. A set of more than MAX_LETTERS, or word
// lengths that do not add up to it, end the run with a message on `out`.
void prepare_letters(const char* letters_arg, const wordlist::CharTables& tables, TrumoSettings& s, LetterSet& set,
                     wordgames::Writer& out);

// What a word's n folded letters (bytes or codes) need of the set, in
// `need`; false, with `need` unfinished, when they need more wild letters
// than the set holds. Inlined: the reading of the list calls it for every
// word.
template <typename Letter>
inline bool need_of(const LetterSet& set, const Letter* letters, int n, LetterNeed& need) {
  unsigned char count[MAX_LETTERS] = {};  // a word has fewer than 256 letters
  int beyond = 0;
  for (int i = 0; i < n; ++i) {
    int slot = slot_of(set, letters[i]);
    if (slot < 0 || ++count[slot] > set.field[slot].count) {
      if (++beyond > set.wild) return false;
    }
  }
  need.beyond = beyond;
  need.counts = PackedCounts{};
  for (int slot = 0; slot < set.slots; ++slot) {
    const Field& f = set.field[slot];
    int taken = count[slot] < f.count ? count[slot] : f.count;
    need.counts.word[f.word] |= static_cast<uint64_t>(taken) << f.low;
  }
  return true;
}

// Reads the whole list, keeps every word that can be made from the set and
// chains the candidates by ascending length, each in a block of env's
// allocator. Ends the run with status 0 and no output when no candidate, or
// too few of a given word length, is found; with status 1 when memory runs
// out.
void collect_candidates(wordlist::WordReader& reader, const TrumoSettings& s, LetterSet& set, CandidateTables& t,
                        const wordgames::Env& env, wordgames::Writer& out);

}  // namespace wordgames::trumo
