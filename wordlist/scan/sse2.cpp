// The scan of stretches with SSE2, 16 bytes at a time: every x86-64
// processor has it.
#include <emmintrin.h>

#include "line_scan_types.h"
#include "utf8_letters.h"

namespace wordgames::wordlist::scan::sse2 {

struct Simd {
  struct Bytes {
    __m128i q[4];
  };
  static Bytes load(const unsigned char* p) {
    Bytes v;
    // The unaligned load lets p be any address, but all 64 bytes from it must be readable.
    for (int k = 0; k < 4; ++k) v.q[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    return v;
  }
  static uint64_t mask(__m128i a, __m128i b, __m128i c, __m128i d) {
    // Each movemask yields 16 bits, the lowest for the register's first byte. Widening to 64 bits
    // comes first, so that the shifts by 32 and 48 are defined.
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(a))) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(b))) << 16 |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(c))) << 32 |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(d))) << 48;
  }
  static __m128i byte(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
  template <class F>
  static uint64_t each(const Bytes& v, F f) {
    return mask(f(v.q[0]), f(v.q[1]), f(v.q[2]), f(v.q[3]));
  }
  static uint64_t eq(const Bytes& v, unsigned char c) {
    return each(v, [c](__m128i q) { return _mm_cmpeq_epi8(q, byte(c)); });
  }
  static __m128i in_range16(__m128i q, unsigned char lo, unsigned char hi) {
    // SSE2 has no unsigned byte comparison, so the range is moved to start at 0: bytes below lo
    // wrap to high values, and the minimum leaves a byte unchanged only inside the range. For 'a'
    // to 'z' the width is 25: 'c' gives 2 and passes, 0x60 gives 255 and fails. lo must not exceed
    // hi.
    const __m128i from = _mm_sub_epi8(q, byte(lo));
    return _mm_cmpeq_epi8(_mm_min_epu8(from, byte(static_cast<unsigned char>(hi - lo))), from);
  }
  static uint64_t in_range(const Bytes& v, unsigned char lo, unsigned char hi) {
    return each(v, [lo, hi](__m128i q) { return in_range16(q, lo, hi); });
  }
  static uint64_t in_range_but(const Bytes& v, unsigned char lo, unsigned char hi, unsigned char c) {
    // andnot inverts its first operand, so the order matters: in range and not equal to c.
    return each(v,
                [lo, hi, c](__m128i q) { return _mm_andnot_si128(_mm_cmpeq_epi8(q, byte(c)), in_range16(q, lo, hi)); });
  }
  static uint64_t top_bits(const Bytes& v) {
    // movemask reads only the top bit of each byte, so the bytes serve as their own answer.
    return each(v, [](__m128i q) { return q; });
  }
  static Bytes or_bits(const Bytes& v, unsigned char bits) {
    Bytes r;
    for (int k = 0; k < 4; ++k) r.q[k] = _mm_or_si128(v.q[k], byte(bits));
    return r;
  }
  static uint64_t has_bits(const Bytes& v, unsigned char bits) {
    return each(v, [bits](__m128i q) { return _mm_cmpeq_epi8(_mm_and_si128(q, byte(bits)), byte(bits)); });
  }
  static constexpr bool has_popcount = false;
  static constexpr bool has_pext = false;
};

#include "kernels.h"

extern const ScanImplementation implementation{"sse2", SCAN_FEATURES, mark_stretches<Simd>};

}  // namespace wordgames::wordlist::scan::sse2
