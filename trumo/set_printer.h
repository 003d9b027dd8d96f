// The printing of the sets found: trumo's one printer of them.
#pragma once
#include <algorithm>
#include <cstring>

#include "letters.h"
#include "search.h"
#include "settings.h"
#include "writer.h"

namespace wordgames::trumo {

// Prints each set the search finds as a line, its words joined by the
// separator: in the order the search chose them, or under -s ordered by
// their letters, with word lengths in the order the lengths were given.
// The search tells it each word it chooses and the last word of each set;
// the words are places in the space's chain, which is ready when the
// printer is made.
class SetPrinter {
 public:
  SetPrinter(const TrumoSettings& settings, const SearchSpace& space, wordgames::Writer& out)
      : words_(space.words),
        texts_(space.texts),
        text_at_(space.text_at),
        rank_(space.rank),
        length_(space.length),
        out_(out),
        separator_(settings.separator),
        sort_(settings.sort_words),
        lengths_(settings.lengths_given != 0 ? settings.word_lengths : nullptr),
        plain_(!sort_ && lengths_ == nullptr) {}
  SetPrinter(const SetPrinter&) = delete;
  SetPrinter& operator=(const SetPrinter&) = delete;

  // The word at `depth` is the one at `place`.
  void choose(int depth, int place) {
    chosen_[depth] = place;
    written_ = std::min(written_, static_cast<unsigned>(depth));
  }

  // Prints the set of the words chosen at the depths before `depth` and the
  // one at `place` last. Under neither -s nor word lengths the line keeps
  // the words of the depths before as long as they stay chosen, only what
  // changed is written into it, and the line is made in the output's
  // buffer, in blocks of COPY_BLOCK bytes.
  void finish(int depth, int place) {
    chosen_[depth] = place;
    if (!plain_) {
      print_ordered(depth);
      return;
    }
    write_line(line_prefix(depth), place);
  }

  // The same for each step first..last in turn, the word of each last.
  void finish_each(int depth, const Step* first, const Step* last) {
    if (!plain_) {
      for (; first < last; ++first) finish(depth, first->place);
      return;
    }
    int prefix = line_prefix(depth);
    for (; first < last; ++first) write_line(prefix, first->place);
  }

  // What a copy may read and write beyond the bytes it copies.
  static constexpr int COPY_BLOCK = 32;

 private:
  void print_ordered(int last);

  // Brings the line's words before `depth` up to date; returns their bytes.
  int line_prefix(int depth) {
    for (unsigned d = written_; d < static_cast<unsigned>(depth); ++d) {
      int word = chosen_[d];
      int length = words_[word]->text_length;
      char* at = line_ + start_[d];
      copy_blocks(at, texts_ + text_at_[word], length);
      at[length] = separator_;
      start_[d + 1] = start_[d] + length + 1;
    }
    written_ = static_cast<unsigned>(depth);
    return start_[depth];
  }

  // Writes into the output's buffer the line's first `prefix` bytes, the
  // text at `place` and a line feed.
  void write_line(int prefix, int place) {
    int length = words_[place]->text_length;
    size_t line = static_cast<size_t>(prefix + length + 1);
    char* to = out_.room(line + COPY_BLOCK);
    copy_blocks(to, line_, prefix);
    copy_blocks(to + prefix, texts_ + text_at_[place], length);
    to[line - 1] = '\n';
    out_.took(line);
  }

  // Copies `length` bytes in whole blocks: up to COPY_BLOCK - 1 bytes
  // beyond them are read and written.
  static void copy_blocks(char* to, const char* from, int length) {
    std::memcpy(to, from, COPY_BLOCK);  // most words and most lines' first words in one
    for (int i = COPY_BLOCK; i < length; i += COPY_BLOCK) std::memcpy(to + i, from + i, COPY_BLOCK);
  }

  const Candidate* const* words_;  // the space's tables
  const char* texts_;
  const int* text_at_;
  const int* rank_;
  const int* length_;
  wordgames::Writer& out_;
  char separator_;
  bool sort_;
  const int* lengths_;  // the word lengths in the order given; nullptr: none
  bool plain_;
  int chosen_[MAX_LETTERS];
  unsigned written_ = 0;                                          // depths whose word stands in the line
  int start_[MAX_LETTERS + 1]{};                                  // where each depth's word begins in the line
  char line_[MAX_LETTERS * (MAX_LINE_CHARS + 1) + COPY_BLOCK]{};  // a word's text is at most a line's
};

}  // namespace wordgames::trumo
