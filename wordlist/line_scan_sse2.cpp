// The scan of stretches with SSE2, which every x86-64 processor has.
#include "line_scan.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

namespace line_scan_sse2 {

#include "line_scan_kinds.h"

// 16 bytes at a time; every x86-64 processor has these instructions.
inline uint64_t mask16(__m128i v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }
// SSE2 has no unsigned byte compare, so the subtraction wraps bytes below lo to large values and
// the minimum keeps only 0 to count - 1 unchanged: for 'a' and 26, 'z' gives 25 and passes, 0x60
// gives 255 and fails.
inline __m128i in_range16(__m128i v, unsigned char lo, unsigned char count) {
  const __m128i from = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(lo)));
  return _mm_cmpeq_epi8(_mm_min_epu8(from, _mm_set1_epi8(static_cast<char>(count - 1))), from);
}

template <bool Last, bool Upper>
[[gnu::always_inline]] inline Masks classify(const unsigned char* p, const Forms& f) {
  Masks m;
  for (int k = 0; k < 4; ++k) {
    // Bit n of each mask stands for p[n], so all 64 bytes from p must be readable, at any
    // alignment.
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const int at = 16 * k;
    m.nl |= mask16(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n'))) << at;
    m.cr |= mask16(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r'))) << at;
    m.high |= mask16(b) << at;
    if (f.lower) {
      // The test for upper below needs this mask, as a line feed has bit 0x20 clear too.
      uint64_t plain = mask16(in_range16(_mm_or_si128(b, _mm_set1_epi8(static_cast<char>(f.fold))), 'a', 26));
      m.plain |= plain << at;
      // Bit 0x20 of each byte moved up to its top bit: clear for A to Z.
      if constexpr (Upper) m.upper |= (plain & ~mask16(_mm_slli_epi16(b, 2))) << at;
    }
    if constexpr (Last) {
      const __m128i any_case = _mm_or_si128(b, _mm_set1_epi8(0x20));
      m.last |= mask16(_mm_cmpeq_epi8(any_case, _mm_set1_epi8(static_cast<char>(f.last)))) << at;
    }
  }
  // Bytes of lead and follow are all 0x80 or more, so pure ASCII skips the second pass.
  if (m.high != 0) {
    for (int k = 0; k < 4; ++k) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const int at = 16 * k;
      m.lead |= mask16(in_range16(b, 0xC3, 3)) << at;
      // 0xC3 0x97 and 0xC3 0xB7 are the multiplication and division signs, no letters; both bytes
      // are dropped after any lead, so the letter 0xC4 0x97 misses follow too.
      const __m128i odd = _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0x97))),
                                       _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xB7))));
      m.follow |= mask16(_mm_andnot_si128(odd, in_range16(b, 0x80, 0x40))) << at;
    }
  }
  return m;
}

[[gnu::always_inline]] inline Skim skim(const unsigned char* p, const Forms& f) {
  Skim k{0, 0};
  for (int i = 0; i < 4; ++i) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const int at = 16 * i;
    k.nl |= mask16(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n'))) << at;
    uint64_t plain =
        f.lower ? mask16(in_range16(_mm_or_si128(b, _mm_set1_epi8(static_cast<char>(f.fold))), 'a', 26)) : 0;
    uint64_t form =
        mask16(_mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(0x20)), _mm_set1_epi8(static_cast<char>(f.first))));
    // Inverting the 64-bit plain also sets bits 16 to 63, which uncut would mark bytes of later
    // groups. With 'w' as f.first, 'w' and '-' are set, 'b' is clear.
    k.may_begin |= (form | (~plain & 0xFFFFu)) << at;
  }
  return k;
}

#include "line_scan_loop.h"

}  // namespace line_scan_sse2

bool scan_stretches_sse2(ScanState& state) { return line_scan_sse2::scan_for_settings(state); }
#endif
