#include "line_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// Bit masks of 16 bytes: line feeds, carriage returns and plain letters.
inline uint64_t forms_mask(__m128i bytes, const LetterForms& forms) {
  if (!forms.on) return 0;
  __m128i eq = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(forms.forms[0]))),
                            _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(forms.forms[1]))));
  return static_cast<uint32_t>(_mm_movemask_epi8(eq));
}

inline void classify16(const unsigned char* p, const PlainLetters& letters, const LetterForms& first,
                       const LetterForms& last, uint64_t& nl, uint64_t& cr, uint64_t& plain, uint64_t& upper,
                       uint64_t& wanted_first, uint64_t& wanted_last) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  wanted_first = forms_mask(bytes, first);
  wanted_last = forms_mask(bytes, last);
  const __m128i top = _mm_set1_epi8(25);
  __m128i from_a = _mm_sub_epi8(bytes, _mm_set1_epi8('a'));
  __m128i ok = _mm_cmpeq_epi8(_mm_min_epu8(from_a, top), from_a);
  upper = 0;
  if (letters.upper) {
    __m128i from_upper = _mm_sub_epi8(bytes, _mm_set1_epi8('A'));
    __m128i is_upper = _mm_cmpeq_epi8(_mm_min_epu8(from_upper, top), from_upper);
    ok = _mm_or_si128(ok, is_upper);
    upper = static_cast<uint32_t>(_mm_movemask_epi8(is_upper));
  }
  nl = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
  cr = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
  plain = static_cast<uint32_t>(_mm_movemask_epi8(ok));
}
#else
inline bool is_form(unsigned char c, const LetterForms& forms) {
  return forms.on && (c == forms.forms[0] || c == forms.forms[1]);
}

inline void classify16(const unsigned char* p, const PlainLetters& letters, const LetterForms& first,
                       const LetterForms& last, uint64_t& nl, uint64_t& cr, uint64_t& plain, uint64_t& upper,
                       uint64_t& wanted_first, uint64_t& wanted_last) {
  nl = cr = plain = upper = wanted_first = wanted_last = 0;
  for (int i = 0; i < 16; ++i) {
    unsigned char c = p[i];
    nl |= uint64_t{c == '\n'} << i;
    cr |= uint64_t{c == '\r'} << i;
    bool is_upper = letters.upper && c >= 'A' && c <= 'Z';
    upper |= uint64_t{is_upper} << i;
    plain |= uint64_t{(c >= 'a' && c <= 'z') || is_upper} << i;
    wanted_first |= uint64_t{is_form(c, first)} << i;
    wanted_last |= uint64_t{is_form(c, last)} << i;
  }
}
#endif

}  // namespace

void load_stretch(LineCursor& cursor, const PlainLetters& letters, const LetterForms& first,
                  const LetterForms& last, const unsigned char* base, bool line_at_base) {
  uint64_t nl = 0, cr = 0, plain = 0, upper = 0, wanted_first = 0, wanted_last = 0;
  for (int k = 0; k < 4; ++k) {
    uint64_t n, c, p, u, f, l;
    classify16(base + 16 * k, letters, first, last, n, c, p, u, f, l);
    nl |= n << (16 * k);
    cr |= c << (16 * k);
    plain |= p << (16 * k);
    upper |= u << (16 * k);
    wanted_first |= f << (16 * k);
    wanted_last |= l << (16 * k);
  }
  cursor.base = base;
  cursor.newlines = nl;
  cursor.other = letters.lower ? ~(plain | nl | (cr & (nl >> 1))) : ~nl;
  cursor.upper = upper;
  cursor.ends_line = (nl >> 63) != 0;
  // A line is worth reading when its first (last) byte is a form of the
  // letter, or anything but a plain letter; the byte before the first line
  // feed may lie in the stretch before, so that line feed always counts.
  uint64_t begins = (nl << 1) | uint64_t{line_at_base};
  cursor.starts = first.on ? begins & (wanted_first | (~plain & ~nl)) : begins;
  cursor.ends = last.on ? nl & (((wanted_last | ~plain) << 1) | 1) : nl;
}
