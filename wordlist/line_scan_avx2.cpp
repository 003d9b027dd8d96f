// The scan of stretches with AVX2, 32 bytes at a time; this file is
// compiled for processors that have it, and used only on those.
#include "line_scan.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace line_scan_avx2 {

#include "line_scan_kinds.h"

// 32 bytes at a time, where the processor has AVX2.
inline uint64_t mask32(__m256i v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }
// The subtraction wraps, so bytes below lo turn into large values, and a byte equals its minimum
// with count - 1 only when it is in range. For 'a' and 26, 'z' gives 25 and passes, '{' gives 26
// and '`' gives 255, and both fail.
inline __m256i in_range32(__m256i v, unsigned char lo, unsigned char count) {
  const __m256i from = _mm256_sub_epi8(v, _mm256_set1_epi8(static_cast<char>(lo)));
  return _mm256_cmpeq_epi8(_mm256_min_epu8(from, _mm256_set1_epi8(static_cast<char>(count - 1))), from);
}

// Leaves m.first at zero, since here only skim() looks for the first letter.
template <bool Last, bool Upper>
[[gnu::always_inline]] inline Masks classify(const unsigned char* p, const Forms& f) {
  Masks m;
  for (int k = 0; k < 2; ++k) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
    const int at = 32 * k;
    m.nl |= mask32(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('\n'))) << at;
    m.cr |= mask32(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('\r'))) << at;
    // The mask takes the top bit of each byte, so this needs no comparison.
    m.high |= mask32(b) << at;
    if (f.lower) {
      uint64_t plain = mask32(in_range32(_mm256_or_si256(b, _mm256_set1_epi8(static_cast<char>(f.fold))), 'a', 26));
      m.plain |= plain << at;
      // The shift brings bit 0x20 to the top of its byte, clear for capitals: 'A' (0x41) becomes
      // 0x04, 'a' (0x61) becomes 0x84. Bits that cross over from the neighbouring byte land too
      // low to matter.
      if constexpr (Upper) m.upper |= (plain & ~mask32(_mm256_slli_epi16(b, 2))) << at;
    }
    if constexpr (Last) {
      const __m256i any_case = _mm256_or_si256(b, _mm256_set1_epi8(0x20));
      m.last |= mask32(_mm256_cmpeq_epi8(any_case, _mm256_set1_epi8(static_cast<char>(f.last)))) << at;
    }
  }
  // Lead and follow bytes are all above 127, so an ASCII stretch skips this second pass.
  if (m.high != 0) {
    for (int k = 0; k < 2; ++k) {
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
      const int at = 32 * k;
      m.lead |= mask32(in_range32(b, 0xC3, 3)) << at;
      const __m256i odd = _mm256_or_si256(_mm256_cmpeq_epi8(b, _mm256_set1_epi8(static_cast<char>(0x97))),
                                          _mm256_cmpeq_epi8(b, _mm256_set1_epi8(static_cast<char>(0xB7))));
      m.follow |= mask32(_mm256_andnot_si256(odd, in_range32(b, 0x80, 0x40))) << at;
    }
  }
  return m;
}

[[gnu::always_inline]] inline Skim skim(const unsigned char* p, const Forms& f) {
  Skim k{0, 0};
  for (int i = 0; i < 2; ++i) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
    const int at = 32 * i;
    k.nl |= mask32(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('\n'))) << at;
    uint64_t plain =
        f.lower ? mask32(in_range32(_mm256_or_si256(b, _mm256_set1_epi8(static_cast<char>(f.fold))), 'a', 26)) : 0;
    uint64_t form = mask32(
        _mm256_cmpeq_epi8(_mm256_or_si256(b, _mm256_set1_epi8(0x20)), _mm256_set1_epi8(static_cast<char>(f.first))));
    // ~plain also sets the upper 32 bits; uncut, the first half would mark every byte of the
    // second as a possible beginning.
    k.may_begin |= (form | (~plain & 0xFFFFFFFFu)) << at;
  }
  return k;
}

#include "line_scan_loop.h"

}  // namespace line_scan_avx2

bool scan_stretches_avx2(ScanState& state) { return line_scan_avx2::scan_for_settings(state); }
#endif
