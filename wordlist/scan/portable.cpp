// The scan of stretches a byte at a time, for processors without the
// vector instructions of the other scans.
#include "line_scan_types.h"
#include "utf8_letters.h"

namespace wordgames::wordlist::scan::portable {

struct Simd {
  struct Bytes {
    const unsigned char* p;
  };
  // Nothing is copied here: the tests read the 64 bytes through the pointer, so these must stay
  // readable and unchanged while the value is in use.
  static Bytes load(const unsigned char* p) { return {p}; }
  template <class F>
  static uint64_t each(const Bytes& v, F f) {
    uint64_t m = 0;
    // Bit i answers for byte i. The bool is widened to 64 bits before the shift, since shifting a
    // 32-bit int by 32 or more is undefined.
    for (int i = 0; i < 64; ++i) m |= uint64_t{f(v.p[i])} << i;
    return m;
  }
  static uint64_t eq(const Bytes& v, unsigned char c) {
    return each(v, [c](unsigned char b) { return b == c; });
  }
  static uint64_t in_range(const Bytes& v, unsigned char lo, unsigned char hi) {
    return each(v, [lo, hi](unsigned char b) { return b >= lo && b <= hi; });
  }
  static uint64_t top_bits(const Bytes& v) {
    return each(v, [](unsigned char b) { return b >= 0x80; });
  }
  // The bytes or bits: kept as the bits to add, applied where compared.
  struct Ored {
    const unsigned char* p;
    unsigned char bits;
  };
  static uint64_t eq(const Ored& v, unsigned char c) {
    // The or is done on each byte as it is compared: with bits 0x20, 'A' (0x41) becomes 0x61 and
    // equals 'a'.
    return each(Bytes{v.p}, [&v, c](unsigned char b) { return (b | v.bits) == c; });
  }
  static uint64_t in_range(const Ored& v, unsigned char lo, unsigned char hi) {
    return each(Bytes{v.p}, [&v, lo, hi](unsigned char b) {
      unsigned char x = static_cast<unsigned char>(b | v.bits);
      return x >= lo && x <= hi;
    });
  }
  static uint64_t in_range_but(const Ored& v, unsigned char lo, unsigned char hi, unsigned char c) {
    return each(Bytes{v.p}, [&v, lo, hi, c](unsigned char b) {
      unsigned char x = static_cast<unsigned char>(b | v.bits);
      return x >= lo && x <= hi && x != c;
    });
  }
  static Ored or_bits(const Bytes& v, unsigned char bits) { return {v.p, bits}; }
  static uint64_t has_bits(const Bytes& v, unsigned char bits) {
    // Every bit asked for must be set, not just one: for bits 0xC0, the byte 0xC3 passes and 0x80
    // does not.
    return each(v, [bits](unsigned char b) { return (b & bits) == bits; });
  }
  static constexpr bool has_popcount = false;
  static constexpr bool has_pext = false;
};

#include "kernels.h"

// Without extern, a const at namespace scope would be local to this file.
extern const ScanImplementation implementation{"portable", SCAN_FEATURES, mark_stretches<Simd>};

}  // namespace wordgames::wordlist::scan::portable
