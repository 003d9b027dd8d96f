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

// Bits 0 to t set (none for t below 0).
static inline uint64_t bits_up_to(int t) {
  if (t < 0) return 0;
  return t >= 63 ? ~uint64_t{0} : (uint64_t{1} << (t + 1)) - 1;
}

// Bit e set where a line feed lies less than m bytes (0 < m <= 64) before
// the byte e of the stretch whose line feeds are `newlines`; `last_before`
// is the place of the last line feed of the stretch before (-1 for none,
// 63 for the byte just before this stretch).
static inline uint64_t feed_within(uint64_t newlines, int last_before, int m) {
  // Line feeds of this stretch, moved up by one, smeared over m places in
  // doubling steps; the one before counts for bits 0 to m - 64 + its place.
  uint64_t near = newlines << 1;
  for (int covered = 1; covered < m;) {
    int step = covered < m - covered ? covered : m - covered;
    near |= near << step;
    covered += step;
  }
  return near | (last_before < 0 ? 0 : bits_up_to(m - 64 + last_before));
}

// The same for m = 64: every bit from the first after a line feed on.
static inline uint64_t feed_in_64(uint64_t newlines, int last_before) {
  uint64_t after_feed = newlines << 1;
  uint64_t from_here = after_feed != 0 ? ~((after_feed & (~after_feed + 1)) - 1) : 0;
  return from_here | (last_before < 0 ? 0 : bits_up_to(last_before));
}

void load_stretch(LineCursor& cursor, const ScanSettings& scan, const unsigned char* base, bool follows) {
  const PlainLetters& letters = scan.letters;
  uint64_t before_nl = follows ? cursor.all_newlines : uint64_t{1} << 63;
  uint64_t before_other = follows ? cursor.all_other : 0;
  uint64_t nl = 0, cr = 0, plain = 0, upper = 0, wanted_first = 0, wanted_last = 0;
  const Classify constants(letters, scan.first, scan.last);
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
  uint64_t crlf = cr & (nl >> 1);
  cursor.base = base;
  cursor.newlines = cursor.all_newlines = nl;
  cursor.other = cursor.all_other = letters.lower ? ~(plain | nl | crlf) : ~nl;
  cursor.upper = upper;
  cursor.ends_line = (nl >> 63) != 0;
  // A line is worth reading when its first (last) byte is a form of the
  // letter, or anything but a plain letter; the byte before the first line
  // feed may lie in the stretch before, so that line feed always counts.
  uint64_t begins = (nl << 1) | (before_nl >> 63);
  cursor.starts = scan.first.on ? begins & (wanted_first | (~plain & ~nl)) : begins;
  uint64_t ends = scan.last.on ? nl & (((wanted_last | ~plain) << 1) | 1) : nl;
  // No line has more letters than bytes. A line of plain letters (the only
  // kind where both stretches hold nothing else) has as many; one of 64
  // bytes or more may be too long for the list, so it is kept.
  const LengthWindow& w = scan.window;
  bool upper_bound = w.max_len < 63 && cursor.other == 0 && before_other == 0;
  if (w.min_len > 1 || upper_bound) {
    int shortest = w.min_len < 1 ? 1 : w.min_len < 64 ? w.min_len : 64;
    int longest = upper_bound ? (w.max_len + 1 > shortest ? w.max_len + 1 : shortest) : shortest;
    int last_before = before_nl != 0 ? 63 - __builtin_clzll(before_nl) : -1;
    if (w.min_len > 1) ends &= ~feed_within(nl, last_before, shortest);
    if (upper_bound) ends &= feed_within(nl, last_before, longest) | ~feed_in_64(nl, last_before) | (crlf << 1);
  }
  cursor.ends = ends;
}

uint64_t skim_stretch(const ScanSettings& scan, const unsigned char* base, bool line_at_base, uint64_t& newlines) {
  const PlainLetters& letters = scan.letters;
  const LetterForms& first = scan.first;
#if defined(__SSE2__)
  uint64_t nl = 0, plain = 0, wanted = 0;
  const __m128i fold = _mm_set1_epi8(letters.upper ? 0x20 : 0);
  const __m128i form = _mm_set1_epi8(static_cast<char>(first.forms[0] | 0x20));
  for (int k = 0; k < 4; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 16 * k));
    const __m128i from_a = _mm_sub_epi8(_mm_or_si128(bytes, fold), _mm_set1_epi8('a'));
    uint64_t p =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(from_a, _mm_set1_epi8(25)), from_a)));
    uint64_t n = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
    uint64_t w =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), form)));
    nl |= n << (16 * k);
    plain |= p << (16 * k);
    wanted |= w << (16 * k);
  }
  newlines = nl;
  uint64_t begins = (nl << 1) | uint64_t{line_at_base};
  return begins & (wanted | (~plain & ~nl));
#else
  LineCursor cursor;
  cursor.all_newlines = uint64_t{line_at_base} << 63;
  ScanSettings starts_only = scan;
  starts_only.window = LengthWindow{};
  load_stretch(cursor, starts_only, base, true);
  newlines = cursor.newlines;
  return cursor.starts;
#endif
}
