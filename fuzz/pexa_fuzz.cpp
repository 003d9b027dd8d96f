// Whole pexa runs from fuzzer input: after the faults (faults.h), a byte
// that picks options, one for a difference count and a range, then the
// pattern up to the first NUL, and after it the list. An input without a
// NUL there reads the built-in list, which has the awkward lines a real
// list may hold.
#include <cstdint>
#include <string>
#include <vector>

#include "pexa_main.h"
#include "word_runs.h"

using namespace wordgames::pexa;

namespace {

const char list_text[] =
    "a\nab\nabc\nbear\nbeat\nyear\ntear\nbead\nboar\nretinas\nretain\ntire\nwaddles\nwindows\n"
    "bookkeeper\naabbcc\nprerinsend\npreinend\nfacetious\nabstemious\ncabin\nband\nbandies\n"
    "don't\nice-cream\nIce Cream\nR2D2\nr2d2\n.net\na.b.\n'tis\nwell!\nwell,\n  -lead\n"
    "Polish\npolish\nquit\nqt\n\xe9t\xe9\n\xff\xfe\nx\ty\ncr\r\nmississippi\nsupercalifragilistic\n"
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"
    "[]^*?.;:/=\n1234\n\n---\nzyzzyva\nwonkier\n"
    "\xc3\xa9t\xc3\xa9\nf\xc3\xaate\nStra\xc3\x9f"
    "e\n\xc3\x84rger\nni\xc3\xb1o\n\xe4\xb8\xad\xe6\x96\x87\n"
    "\xf0\x9d\x94\xb8"
    "b\ne\xcc\x81te\n\xc2\xa0\xc2\xabmot\xc2\xbb\n\x80"
    "abc\n\xc0\xaf\n\xed\xa0\x80\nab\xc3\n"
    // decomposed: marks out of order, Hangul jamo, punctuation that
    // composes, a singleton, a mark after a byte of no sequence
    "a\xcc\xa3\xcc\x82x\n\xd7\x90\xd6\xb1\xd6\xb0\n\xe1\x84\x92\xe1\x85\xa1\xe1\x86\xab\n=\xcc\xb8"
    "ab\n\xe2\x84\xabngstr\xc3\xb6m\n\xe9\xcc\x81\n"
    "caf\xe9\n\xf0\x9f\x98";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < FAULT_BYTES + 2) return 0;
  wordgames::Env env;
  Choice choice = choose_faults(data, env);
  data += FAULT_BYTES;
  size -= FAULT_BYTES;
  unsigned flags = data[0];
  unsigned numbers = data[1];
  const char* rest = reinterpret_cast<const char*>(data + 2);
  std::string pattern(rest, size - 2);
  size_t nul = pattern.find('\0');  // an argument ends at its first NUL
  const char* list = nul == std::string::npos ? nullptr : rest + nul + 1;
  size_t list_size = nul == std::string::npos ? 0 : size - 2 - nul - 1;
  pattern = pattern.substr(0, nul);

  static const std::string built_in(list_text, sizeof list_text - 1);
  std::vector<std::string> args = {"pexa", "-f", list_path(choice, built_in, list, list_size)};
  const char* options[] = {"-c", "-d", "-p", "-s", "-S", "-b", "!"};
  for (int bit = 0; bit < 7; ++bit)
    if (flags & (1u << bit)) args.push_back(options[bit]);
  if ((numbers & 15) == 15)
    args.push_back("-a");
  else if (numbers & 15)
    args.push_back("-" + std::to_string(numbers & 15));
  const char* ranges[] = {"3", "2-", "4+", "2-5", "5-2", "0", "99", "1+3"};
  if (flags & 128) args.push_back(ranges[(numbers >> 4) & 7]);
  if (!(numbers & 128)) args.push_back(pattern);

  run_whole(pexa_main, args, env);
  return 0;
}
