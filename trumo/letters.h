// The letters set as an inventory of free letters and wild letters, the
// taking and giving back of a word's letters, and the candidate words: the
// words of the list that can be made from the set, chained by length.
#pragma once
#include <cstddef>

#include "settings.h"
#include "word_reader.h"

constexpr int MAX_LETTERS = 100;    // letters and wild letters in a set
constexpr int LENGTH_TABLE = 100;   // entries of the tables by length, 0 to 99
constexpr unsigned char WILD = '?'; // inventory entry of the wild letters

struct LetterSet {
  unsigned char inventory[256];               // free count of each folded letter; '?' wild
  int total_letters;                          // letters and wild letters in the set
  unsigned char used_letters[MAX_LETTERS];    // the codes taken, in order; '?' for wild
  int used_count;                             // entries on used_letters
  int lengths_ascending[MAX_WORD_LENGTHS];    // word_lengths in ascending order
};

// One word of the list that can be made from the letters: the record, then
// its folded letters, then its text, in a single block.
struct Candidate {
  Candidate* next;   // next of the same length while reading; next of the chain after
  int letter_count;  // letters of the word, 1 to 98
  char* text;        // the word as printed, inside the same block
};

inline const char* letters_of(const Candidate* c) { return reinterpret_cast<const char*>(c + 1); }

struct CandidateTables {
  Candidate* first_of_length[LENGTH_TABLE];  // entry 0 is the start of the chain once joined
  Candidate* last_of_length[LENGTH_TABLE];
  int count_of_length[LENGTH_TABLE];
  int shortest;  // letter count of the shortest candidate; 100 while there is none
  int longest;   // letter count of the longest candidate; 0 while there is none
};

// The first candidate of exactly n letters, or none; any n may be asked.
inline Candidate* first_of(const CandidateTables& t, int n) {
  return n > 0 && n < LENGTH_TABLE ? t.first_of_length[n] : nullptr;
}

// Where candidate blocks come from; a test may make it fail on demand.
extern void* (*candidate_alloc)(size_t size);

// Fills the inventory from the letters argument and narrows or replaces the
// settings' word-length range. A set of more than MAX_LETTERS, or word
// lengths that do not add up to it, end the run with a message.
void prepare_letters(const char* letters_arg, TrumoSettings& s, LetterSet& set);

// Takes the word's letters out of the inventory, free letters before wild
// ones; true when the whole word could be taken. When it could not, the
// inventory is as it was.
bool take_letters(LetterSet& set, const char* letters);

// Returns every letter taken since used_count was `mark`, latest first.
void give_back_letters(LetterSet& set, int mark);

// Reads the whole list, keeps every word that can be made from the set and
// chains the candidates by ascending length. Ends the run with status 0 and
// no output when no candidate, or too few of a given word length, is found.
void collect_candidates(WordList& list, const TrumoSettings& s, LetterSet& set, CandidateTables& t);
