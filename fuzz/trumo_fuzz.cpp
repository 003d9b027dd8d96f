// Whole trumo runs from fuzzer input: after the faults (faults.h), the
// bytes, split at each NUL, are up to eight arguments, each cut to its
// first 16 bytes, so that no letters set has more than 16 letters and no
// one input searches for long; an argument that begins with byte 1 stands
// for 101 copies of the two bytes after it, too many letters or word
// lengths to search for. Two NULs in a row end the arguments, and the list
// follows them; without them the list is a small built-in one with the
// awkward lines a real list may hold. The list is named by a -f after the
// fuzzer's options (at the end, or before a "--" that ends them): it
// replaces any list they name, so no run reads standard input, the default
// list or a file of the fuzzer's choosing (an -f of theirs right before
// takes the "-f" as its name, a file that is not there).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "trumo_main.h"
#include "word_runs.h"

using namespace wordgames::trumo;

namespace {

constexpr size_t MAX_ARGUMENTS = 8;
constexpr size_t MAX_ARGUMENT_BYTES = 16;
constexpr int LONG_COPIES = 101;

// Words of the worked examples, words spelled two ways, digits, codes above
// 127, UTF-8 words (accents, case beyond ASCII, a letter across a
// sequence cut short, punctuation beyond ASCII, letters written
// decomposed and in Hangul jamo), punctuation, a NUL byte, a tab, a carriage return, an empty line, a
// line of 98 letters (the longest the reader takes), and a word listed
// twice. Few short words: sixteen wild letters still make only some 35000
// sets.
const char list_text[] =
    "listen\nen\nlist\nsilt\nlens\ni\nnest\n"
    "Don't\nPolish\npolish\nr2d2\n\xe9t\xe9\n\xc9T\xc9\n"
    "ice-cream\nIce Cream\n.net\na.b.\na\0b\nwell!\n  -lead\nx\ty\ncr\r\n\xff\xfe\n[]^*?.;:/=\n\n---\n"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
    "mississippi\nbookkeeper\nretinas\nzyzzyva\nlisten\n"
    "\xc3\xa9t\xc3\xa9\n\xc3\x89tat\nStra\xc3\x9f"
    "e\nni\xc3\xb1o\nl\xe2\x80\x99\xc3\xa9t\xc3\xa9\nt\xc3\n\xe2\x82\n"
    "e\xcc\x81te\na\xcc\xa3\xcc\x82x\n\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < FAULT_BYTES) return 0;
  wordgames::Env env;
  Choice choice = choose_faults(data, env);
  const char* bytes = reinterpret_cast<const char*>(data + FAULT_BYTES);
  size -= FAULT_BYTES;
  std::vector<std::string> args = {"trumo"};
  const char* list = nullptr;
  size_t list_size = 0;
  for (size_t start = 0; start < size && args.size() <= MAX_ARGUMENTS;) {
    size_t end = start;
    while (end < size && bytes[end] != 0) ++end;
    if (bytes[start] == 1) {
      std::string two(bytes + start + 1, std::min<size_t>(end - start - 1, 2));
      std::string many;
      for (int i = 0; i < LONG_COPIES; ++i) many += two;
      args.push_back(many);
    } else {
      args.emplace_back(bytes + start, std::min(end - start, MAX_ARGUMENT_BYTES));
    }
    if (end + 1 < size && bytes[end + 1] == 0) {
      list = bytes + end + 2;
      list_size = size - end - 2;
      break;
    }
    start = end + 1;
  }
  static const std::string built_in(list_text, sizeof list_text - 1);
  choice.copies = 1;  // copies of a list would only multiply the sets to search
  auto options_end = std::find(args.begin() + 1, args.end(), "--");
  args.insert(options_end, {"-f", list_path(choice, built_in, list, list_size)});

  run_whole(trumo_main, args, env);
  return 0;
}
