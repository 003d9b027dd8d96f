// Turns the lines of a word list into words: the text to print and the
// folded letters to test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "char_tables.h"
#include "letter_code.h"
#include "line_scan.h"
#include "run.h"
#include "word_sink.h"

namespace wordgames::wordlist {

constexpr std::size_t READ_BLOCK = 1 << 17;
// A word's letters can be read 16 bytes at a time: this many bytes from
// their start are readable, whatever their count.
constexpr int LETTERS_ROOM = (WORD_BUFFER + 15) / 16 * 16;

// One word of the list. Both views stay valid until the next word is read.
struct Word {
  const char* text = nullptr;  // the line less what is skipped before it and
                               // trimmed after it; NUL bytes may be among it
  std::size_t text_length = 0;
  int text_chars = 0;                      // characters of the text
  const unsigned char* letters = nullptr;  // its letters' codes, folded, when every one
                                           // fits a byte: `count` of them, readable up
                                           // to LETTERS_ROOM bytes; else null
  const Code* wide_letters = nullptr;      // else the codes
  int count = 0;                           // letters of the word, 1 or more

  // Calls `f` with the letters as the word holds them: its bytes when every
  // code fits a byte, else its codes. Users of the letters go through here,
  // so the choice is made in one place.
  template <class F>
  decltype(auto) with_letters(F&& f) const {
    return letters != nullptr ? f(letters) : f(wide_letters);
  }
};

// Letters a caller's words must begin and end with (folded codes; 0 for
// any). Only a hint: lines that begin or end with another letter may be
// passed over unread, but every word returned must still be tested.
struct WordHints {
  Code first_letter = 0;
  Code last_letter = 0;
  const ScanImplementation* scan = nullptr;  // the scan of stretches; null for default_scan(), another for tests
};

// Reads a list a block at a time. The block holds whole lines: the part of
// a line that a read cut off is carried to the front of the next block, so
// each line is decided where it lies, by the scan's masks where it can and
// by the rules of the character tables where it must.
class WordReader {
 public:
  // Reads from `fd` (left open) by `tables`, which must outlive the reader,
  // with memory from the run's allocator; a line too long, a read that
  // fails or memory that runs out ends the run with its message.
  WordReader(int fd, const CharTables& tables, WordHints hints, const Env& env = Env{});

  // The next word whose letter count lies within min_len..max_len; false at
  // the end of the list. A line of more than MAX_LINE_CHARS characters ends
  // the run, and so does a read error.
  bool next(int min_len, int max_len, Word& word);

  // Hands `sink` the text of every word whose letter count lies within
  // min_len..max_len: the same words as next() gives, taken straight from
  // the block where the scan counted them.
  void copy_words(int min_len, int max_len, WordSink sink);

 private:
  bool refill();
  bool take(const Line& line, int min_len, int max_len, Word& word);
  bool take_by_rules(const Line& line, int min_len, int max_len, Word& word);
  bool take_decoded(const Line& line, int min_len, int max_len, Word& word);
  void set_letters(Word& word, int count, Code all);
  bool take_letters(const Line& line, Word& word);
  void set_window(int min_len, int max_len);
  // Whether the line ends in a carriage return that is no character of
  // it: one before a line feed of the list, where the tables trim it.
  bool ends_in_line_end_cr(const Line& line) const {
    return line.end[-1] == '\r' && scan_.cr_trimmed && line.end != unended_;
  }
  Code char_at(const unsigned char* p, const unsigned char* e, int& length, unsigned char& cls) const;

  // The folded codes of the characters of two bytes, U+0080 to U+07FF, by
  // their code points: the letters of most alphabets, looked up at once.
  static constexpr unsigned TWO_BYTE_FIRST = 0x80;
  static constexpr unsigned TWO_BYTE_COUNT = 0x800 - TWO_BYTE_FIRST;

  // Gives a block back to the run's allocator.
  struct Release {
    void (*release)(void* block);
    void operator()(void* block) const { release(block); }
  };

  int fd_;
  const CharTables& tables_;
  ScanSettings scan_;
  LineScanner scanner_;
  void* (*allocate_)(std::size_t size);
  std::unique_ptr<unsigned char, Release> storage_;  // the block, its carried line, its padding, a page to align it
  unsigned char* block_;                             // where a read puts its bytes; a carried line lies before it
  const unsigned char* limit_;                       // just after the last whole line read
  const unsigned char* end_;                         // end of the bytes read
  bool at_end_ = false;                              // the input has no more bytes
  const unsigned char* unended_ = nullptr;           // the line feed put after a last line that had none
  unsigned char letters_[LETTERS_ROOM];              // a word's letters where they are not the line's bytes
  Code wide_letters_[WORD_BUFFER];                   // a word's letters where some code does not fit a byte
  Code two_byte_fold_[TWO_BYTE_COUNT];
  // The same for the characters of three bytes, by their code points, each
  // folded when first met (0 until then); made at the first of them.
  std::unique_ptr<Code, Release> three_byte_fold_;
  Code fold_three_bytes(std::uint32_t code_point);
  unsigned char copied_[1 << 14];  // words the scan copies out in copy_words
};

}  // namespace wordgames::wordlist
