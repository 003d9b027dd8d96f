#include "line_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// The constants of one stretch's classification.
struct Classify {
  __m128i fold;   // 0x20 when A to Z are plain, so that one range test finds both cases
  __m128i first;  // first letter's form with 0x20 set
  __m128i last;   // last letter's form with 0x20 set
  Classify(const PlainLetters& letters, const LetterForms& f, const LetterForms& l)
      : fold(_mm_set1_epi8(letters.upper ? 0x20 : 0)),
        first(_mm_set1_epi8(static_cast<char>(f.forms[0] | 0x20))),
        last(_mm_set1_epi8(static_cast<char>(l.forms[0] | 0x20))) {}
};

// Bit masks of 16 bytes: line feeds, carriage returns, plain letters, the
// upper-case ones among them, and the bytes that may be the first and the
// last letter (both cases of each, which may be more than the forms: lines
// read for nothing are only slower).
inline void classify16(const unsigned char* p, const Classify& k, uint64_t& nl, uint64_t& cr, uint64_t& plain,
                       uint64_t& upper, uint64_t& wanted_first, uint64_t& wanted_last) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i lowered = _mm_or_si128(bytes, k.fold);
  const __m128i from_a = _mm_sub_epi8(lowered, _mm_set1_epi8('a'));
  plain = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(from_a, _mm_set1_epi8(25)), from_a)));
  // Bit 0x20 of each byte moved up to its top bit: clear for A to Z.
  upper = plain & ~static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_slli_epi16(bytes, 2))));
  nl = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
  cr = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
  const __m128i any_case = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
  wanted_first = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(any_case, k.first)));
  wanted_last = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(any_case, k.last)));
}
#else
inline bool is_form(unsigned char c, const LetterForms& forms) {
  return forms.on && (c == forms.forms[0] || c == forms.forms[1]);
}

struct Classify {
  const PlainLetters& letters;
  const LetterForms& first;
  const LetterForms& last;
  Classify(const PlainLetters& p, const LetterForms& f, const LetterForms& l) : letters(p), first(f), last(l) {}
};

inline void classify16(const unsigned char* p, const Classify& k, uint64_t& nl, uint64_t& cr, uint64_t& plain,
                       uint64_t& upper, uint64_t& wanted_first, uint64_t& wanted_last) {
  const PlainLetters& letters = k.letters;
  const LetterForms& first = k.first;
  const LetterForms& last = k.last;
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
  const Classify constants(letters, first, last);
  for (int k = 0; k < 4; ++k) {
    uint64_t n, c, p, u, f, l;
    classify16(base + 16 * k, constants, n, c, p, u, f, l);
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

uint64_t skim_stretch(const PlainLetters& letters, const LetterForms& first, const unsigned char* base,
                      bool line_at_base, uint64_t& newlines) {
#if defined(__SSE2__)
  uint64_t nl = 0, plain = 0, wanted = 0;
  const __m128i fold = _mm_set1_epi8(letters.upper ? 0x20 : 0);
  const __m128i form = _mm_set1_epi8(static_cast<char>(first.forms[0] | 0x20));
  for (int k = 0; k < 4; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 16 * k));
    const __m128i from_a = _mm_sub_epi8(_mm_or_si128(bytes, fold), _mm_set1_epi8('a'));
    uint64_t p = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(from_a, _mm_set1_epi8(25)), from_a)));
    uint64_t n = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
    uint64_t w = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), form)));
    nl |= n << (16 * k);
    plain |= p << (16 * k);
    wanted |= w << (16 * k);
  }
  newlines = nl;
  uint64_t begins = (nl << 1) | uint64_t{line_at_base};
  return begins & (wanted | (~plain & ~nl));
#else
  LineCursor cursor;
  load_stretch(cursor, letters, first, LetterForms{}, base, line_at_base);
  newlines = cursor.newlines;
  return cursor.starts;
#endif
}
