// A set of codes: a bit map for the codes that fit a byte, ranges for the
// others.
#pragma once
#include <vector>

#include "letter_code.h"

namespace wordgames::wordlist {

// A map of 256 bits, bit c in byte c/8.
using CharMap = unsigned char[32];

inline bool map_has(const unsigned char* map, unsigned char c) { return (map[c >> 3] >> (c & 7)) & 1; }
inline void map_add(unsigned char* map, unsigned char c) {
  map[c >> 3] = static_cast<unsigned char>(map[c >> 3] | (1 << (c & 7)));
}

struct CodeRange {
  Code lo, hi;  // both included
};

class CodeSet {
 public:
  // Adds the codes lo to hi (lo <= hi).
  void add(Code lo, Code hi);
  void add(Code c) { add(c, c); }
  // Adds every code of `other`.
  void add(const CodeSet& other);
  // Leaves every code it did not hold, and none it held.
  void complement();

  bool has(Code c) const { return c < FIRST_WIDE_CODE ? map_has(narrow, static_cast<unsigned char>(c)) : has_wide(c); }
  bool has_wide(Code c) const;

  CharMap narrow{};             // the codes below FIRST_WIDE_CODE
  std::vector<CodeRange> wide;  // the others: sorted, apart, not touching

 private:
  void merge_wide();
};

}  // namespace wordgames::wordlist
