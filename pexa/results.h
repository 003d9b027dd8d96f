// Printing the words found: at once, or held by length for -s and -S, with
// their anagram balances under -b.
#pragma once
#include <cstddef>
#include <string_view>

#include "pattern.h"
#include "run.h"
#include "settings.h"
#include "writer.h"

namespace wordgames::pexa {

constexpr int LENGTH_LISTS = 100;

// Held lines of one length, as they will be printed: each line's text and
// its line feed, one after another. A length's first block has room for
// its first line alone, so that a length of few lines holds little; each
// later block has twice the room of the one before, from 4 KiB up to
// 64 KiB.
struct LineBlock {
  LineBlock* next;  // the next block of the same length
  size_t used;      // bytes of lines in it
  size_t room;      // bytes it can hold
  char* lines() { return reinterpret_cast<char*>(this + 1); }
};

// The held blocks of one length, first to last. The chain owns them: each
// goes back to the run's allocator once, when it has been printed or when
// the chain goes, however the run ends.
class BlockChain {
 public:
  explicit BlockChain(void (*release)(void*) = nullptr) : release_(release) {}
  // Takes the other's blocks; the other is left empty.
  BlockChain(BlockChain&& other) noexcept : head_(other.head_), tail_(other.tail_), release_(other.release_) {
    other.head_ = other.tail_ = nullptr;
  }
  BlockChain& operator=(BlockChain&& other) noexcept;
  ~BlockChain() { clear(); }

  LineBlock* front() const { return head_; }
  LineBlock* back() const { return tail_; }
  void append(LineBlock* block);
  // Gives the first block back.
  void drop_front();
  void clear() {
    while (head_ != nullptr) drop_front();
  }

 private:
  LineBlock* head_ = nullptr;
  LineBlock* tail_ = nullptr;
  void (*release_)(void*);
};

// Where the words found go, pexa's one printer of them: straight to the
// output, or held in lists by letter count until flush_sorted. Held lines come from the run's
// allocator, many to a block; what is still held when the run ends is
// released unprinted.
class Results {
 public:
  // For the words of `window` (letter counts), in the settings' order.
  Results(const PexaSettings& settings, wordlist::LengthWindow window, const wordgames::Env& env,
          wordgames::Writer& out);
  Results(const Results&) = delete;
  Results& operator=(const Results&) = delete;

  // Prints whole lines, each a word and its line feed, at once.
  void print_lines(std::string_view lines) { out_.text(lines); }

  // Prints the line (`length` bytes) and a line feed at once.
  void print_word(const char* text, size_t length) {
    out_.bytes(text, length);
    out_.put('\n');
  }

  // Prints the line (`length` bytes) at once or holds it for its
  // letter count n. When memory for a block runs out, the held lines are
  // printed and holding starts afresh, so that the words come in parts,
  // each in order, which a warning says once; a second failure ends the
  // run.
  void emit_word(const char* text, size_t length, int n);

  // Prints and releases every held line in the order of sort_mode.
  void flush_sorted();

 private:
  LineBlock* new_block(int n, size_t size);
  void flush_length(int n);

  const PexaSettings& settings_;
  const wordlist::LengthWindow window_;
  const wordgames::Env& env_;
  wordgames::Writer& out_;
  BlockChain held_[LENGTH_LISTS];
  bool split_told_ = false;  // the warning that the order is in parts is written
};

}  // namespace wordgames::pexa
