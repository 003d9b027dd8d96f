// The scan of stretches with AVX2, 32 bytes at a time, and BMI2's packing
// of bits; compiled for processors that have them, and used only on those.
#include <immintrin.h>

#include "line_scan_types.h"
#include "utf8_letters.h"

namespace wordgames::wordlist::scan::avx2 {

struct Simd {
  struct Bytes {
    __m256i lo, hi;
  };
  static Bytes load(const unsigned char* p) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32))};
  }
  // Bit i is the top bit of byte i, lo filling bits 0 to 31. movemask returns a signed int:
  // without the casts a set bit 31 of lo would spread over the bits of hi.
  static uint64_t mask(__m256i lo, __m256i hi) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(lo)) | uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(hi))}
                                                                 << 32;
  }
  static __m256i byte(unsigned char c) { return _mm256_set1_epi8(static_cast<char>(c)); }
  static uint64_t eq(const Bytes& v, unsigned char c) {
    return mask(_mm256_cmpeq_epi8(v.lo, byte(c)), _mm256_cmpeq_epi8(v.hi, byte(c)));
  }
  // Bytes below lo wrap round to large values, so one unsigned minimum tests both bounds. For 'a'
  // to 'z' the limit is 25: 'c' gives 2 and passes, '`' gives 255 and fails.
  static __m256i in_range32(__m256i v, unsigned char lo, unsigned char hi) {
    const __m256i from = _mm256_sub_epi8(v, byte(lo));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(from, byte(static_cast<unsigned char>(hi - lo))), from);
  }
  static uint64_t in_range(const Bytes& v, unsigned char lo, unsigned char hi) {
    return mask(in_range32(v.lo, lo, hi), in_range32(v.hi, lo, hi));
  }
  static uint64_t in_range_but(const Bytes& v, unsigned char lo, unsigned char hi, unsigned char c) {
    // andnot inverts its first operand, so the test for c must come first.
    return mask(_mm256_andnot_si256(_mm256_cmpeq_epi8(v.lo, byte(c)), in_range32(v.lo, lo, hi)),
                _mm256_andnot_si256(_mm256_cmpeq_epi8(v.hi, byte(c)), in_range32(v.hi, lo, hi)));
  }
  static uint64_t top_bits(const Bytes& v) { return mask(v.lo, v.hi); }
  static Bytes or_bits(const Bytes& v, unsigned char bits) {
    return {_mm256_or_si256(v.lo, byte(bits)), _mm256_or_si256(v.hi, byte(bits))};
  }
  // Comparing with bits, not with zero, asks for all of them: 0xC3 masked with 0xE0 leaves 0xC0
  // and fails.
  static uint64_t has_bits(const Bytes& v, unsigned char bits) {
    return mask(_mm256_cmpeq_epi8(_mm256_and_si256(v.lo, byte(bits)), byte(bits)),
                _mm256_cmpeq_epi8(_mm256_and_si256(v.hi, byte(bits)), byte(bits)));
  }
  static constexpr bool has_popcount = true;
  static int popcount(uint64_t x) { return static_cast<int>(_mm_popcnt_u64(x)); }
  static constexpr bool has_pext = true;
  static uint64_t pext(uint64_t x, uint64_t m) { return _pext_u64(x, m); }
  // Puts back what pext packed: with m 1110, pext takes 1010 to 101 and pdep takes 101 to 1010.
  static uint64_t pdep(uint64_t x, uint64_t m) { return _pdep_u64(x, m); }
};

#include "kernels.h"

// Without extern, a const at namespace scope would be local to this file.
extern const ScanImplementation implementation{"avx2", SCAN_FEATURES, mark_stretches<Simd>};

}  // namespace wordgames::wordlist::scan::avx2
