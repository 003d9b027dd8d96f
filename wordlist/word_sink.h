// Where the reader hands the words it finds.
#pragma once
#include <string_view>

namespace wordgames::wordlist {

// Takes the words copy_words finds, in the list's order, as their texts
// where they lie (valid while it takes them): runs of whole lines, each a
// word and its line feed, as the scan copied them out, many words at a
// time; and between them single words the reader decided, without their
// line feeds.
struct WordSink {
  void* target;
  void (*lines)(void* target, std::string_view lines);
  void (*word)(void* target, std::string_view word);
};

}  // namespace wordgames::wordlist
