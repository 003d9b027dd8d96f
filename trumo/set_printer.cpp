#include "set_printer.h"

namespace wordgames::trumo {

// Prints the words of depths 0 to `last`: under -s ordered by their
// letters, with word lengths in the order the lengths were given.
void SetPrinter::print_ordered(int last) {
  int words[MAX_LETTERS];
  std::copy(chosen_, chosen_ + last + 1, words);
  if (sort_) {
    for (int e = last; e >= 1; --e)
      for (int j = e - 1; j >= 0; --j)
        if (rank_[words[j]] > rank_[words[e]]) std::swap(words[j], words[e]);
  }
  if (lengths_ != nullptr) {
    for (int e = last; e >= 1; --e) {
      if (length_[words[e]] == lengths_[e]) continue;
      int j = e - 1;
      while (length_[words[j]] != lengths_[e]) --j;  // such a place always exists
      int moved = words[j];
      for (; j < e; ++j) words[j] = words[j + 1];
      words[e] = moved;
    }
  }
  char* at = line_;
  for (int i = 0; i <= last; ++i) {
    const Candidate* c = words_[words[i]];
    std::memcpy(at, c->text, static_cast<size_t>(c->text_length));
    at += c->text_length;
    *at++ = i < last ? separator_ : '\n';
  }
  out_.bytes(line_, static_cast<size_t>(at - line_));
}

}  // namespace wordgames::trumo
