// Turns the lines of a word list into words: the text to print and the
// folded letters to test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "char_tables.h"
#include "letter_code.h"
#include "run.h"
#include "text_limits.h"
#include "word_request.h"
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

// Reads a list a block at a time. The block holds whole lines: the part of
// a line that a read cut off is carried to the front of the next block, so
// each line is decided where it lies, by the scan's masks where it can and
// by the rules of the character tables where it must.
class WordReader {
 public:
  // Reads from `fd` (left open) the words `request` asks for, with memory
  // from the run's allocator; a line too long, a read that fails or memory
  // that runs out ends the run with its message.
  WordReader(int fd, const WordRequest& request, const Env& env = Env{});
  ~WordReader();
  WordReader(const WordReader&) = delete;
  WordReader& operator=(const WordReader&) = delete;

  // The next word whose letter count lies in the window asked for; false
  // at the end of the list. A line of more than MAX_LINE_CHARS characters
  // ends the run, and so does a read error.
  bool next(Word& word);

  // Hands `sink` the text of every word whose letter count lies in the
  // window: the same words as next() gives, taken straight from the block
  // where the scan counted them.
  void copy_words(WordSink sink);

 private:
  struct State;  // the block, the scan and the buffers of a word, in word_reader.cpp
  struct Destroy {
    void (*release)(void* block);
    void operator()(State* state) const;
  };
  std::unique_ptr<State, Destroy> state_;
};

}  // namespace wordgames::wordlist
