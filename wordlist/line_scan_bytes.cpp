// The scan of stretches a byte at a time, for processors without the
// vector instructions of the other scans.
#include "line_scan.h"

namespace line_scan_bytes {

#include "line_scan_kinds.h"

// A byte at a time, for processors without the instructions above.
Masks classify_bytes(const unsigned char* p, const Forms& f) {
  Masks m;
  for (int i = 0; i < 64; ++i) {
    unsigned char c = p[i];
    uint64_t bit = uint64_t{1} << i;
    if (c == '\n') m.nl |= bit;
    if (c == '\r') m.cr |= bit;
    if (c >= 0x80) m.high |= bit;
    unsigned char lowered = static_cast<unsigned char>(c | f.fold);
    if (f.lower && lowered >= 'a' && lowered <= 'z') {
      m.plain |= bit;
      if (c < 'a') m.upper |= bit;
    }
    unsigned char any_case = static_cast<unsigned char>(c | 0x20);
    if (any_case == f.first) m.first |= bit;
    if (f.last_on && any_case == f.last) m.last |= bit;
    if (c >= 0xC3 && c <= 0xC5) m.lead |= bit;
    if (is_follow(c)) m.follow |= bit;
  }
  return m;
}

template <bool Last, bool Upper>
[[gnu::always_inline]] inline Masks classify(const unsigned char* p, const Forms& f) {
  return classify_bytes(p, f);
}

[[gnu::always_inline]] inline Skim skim(const unsigned char* p, const Forms& f) {
  Masks m = classify_bytes(p, f);
  return Skim{m.nl, m.first | ~m.plain};
}

#include "line_scan_loop.h"

}  // namespace line_scan_bytes

bool scan_stretches_bytes(ScanState& state) { return line_scan_bytes::scan_for_settings(state); }
