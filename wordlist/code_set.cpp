/*
 * Adds codes to a set and inverts it, with a bit map for low codes and a list of ranges for the
 * rest. Both add() forms append ranges in whatever order they come, then merge_wide() restores the
 * sorted, separate ranges that complement() and has_wide() rely on. complement() needs no merge,
 * because it collects the gaps in rising order.
 */
#include "code_set.h"

#include <algorithm>

namespace wordgames::wordlist {

void CodeSet::add(Code lo, Code hi) {
  for (Code c = lo; c <= hi && c < FIRST_WIDE_CODE; ++c) map_add(narrow, static_cast<unsigned char>(c));
  if (hi < FIRST_WIDE_CODE) return;
  wide.push_back({lo < FIRST_WIDE_CODE ? FIRST_WIDE_CODE : lo, hi});
  merge_wide();
}

void CodeSet::add(const CodeSet& other) {
  for (int i = 0; i < 32; ++i) narrow[i] = static_cast<unsigned char>(narrow[i] | other.narrow[i]);
  wide.insert(wide.end(), other.wide.begin(), other.wide.end());
  merge_wide();
}

void CodeSet::complement() {
  for (unsigned char& byte : narrow) byte = static_cast<unsigned char>(~byte);
  std::vector<CodeRange> gaps;
  Code next = FIRST_WIDE_CODE;  // the first code not yet placed
  for (const CodeRange& r : wide) {
    if (r.lo > next) gaps.push_back({next, r.lo - 1});
    next = r.hi + 1;
  }
  // A last range that ends at LAST_CODE leaves next one past it, so no gap follows.
  if (next <= LAST_CODE) gaps.push_back({next, LAST_CODE});
  wide = std::move(gaps);
}

bool CodeSet::has_wide(Code c) const {
  // Few ranges as a rule: the first that does not end below c decides.
  auto r = std::lower_bound(wide.begin(), wide.end(), c, [](const CodeRange& range, Code x) { return range.hi < x; });
  return r != wide.end() && r->lo <= c;
}

void CodeSet::merge_wide() {
  std::sort(wide.begin(), wide.end(), [](const CodeRange& a, const CodeRange& b) { return a.lo < b.lo; });
  std::vector<CodeRange> merged;
  for (const CodeRange& r : wide) {
    // The + 1 also joins ranges that only touch: 0x180-0x18F and 0x190-0x19F become 0x180-0x19F.
    if (!merged.empty() && r.lo <= merged.back().hi + 1)
      merged.back().hi = std::max(merged.back().hi, r.hi);
    else
      merged.push_back(r);
  }
  wide = std::move(merged);
}

}  // namespace wordgames::wordlist
