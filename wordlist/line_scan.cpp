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

// Fills the cursor with the stretch at `base`: the one after the cursor's
// when `follows` is set, else one that begins a line.
static void load_stretch(LineCursor& cursor, const ScanSettings& scan, const unsigned char* base, bool follows) {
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

// The starts mask alone of the stretch at `base`, with its line feeds in
// `newlines`: a quicker look for lines worth reading.
static uint64_t skim_stretch(const ScanSettings& scan, const unsigned char* base, bool line_at_base,
                             uint64_t& newlines) {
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

// Keeps only the `keep` bits of the cursor's masks (those of lines not read yet).
static inline void keep_bits(LineCursor& cursor, uint64_t keep) {
  cursor.newlines &= keep;
  cursor.other &= keep;
  cursor.upper &= keep;
  cursor.starts &= keep;
  cursor.ends &= keep;
}

// Clears the bits of the cursor's masks below `from`.
static inline void drop_below(LineCursor& cursor, const unsigned char* from) {
  keep_bits(cursor, ~uint64_t{0} << (from - cursor.base));
}

// Clears the bits of the cursor's masks up to and including bit i.
static inline void drop_through(LineCursor& cursor, int i) { keep_bits(cursor, i == 63 ? 0 : ~uint64_t{0} << (i + 1)); }

// Where the line after the last line feed of `newlines` (not 0) begins, in
// the stretch at `base`.
static inline const unsigned char* after_last_feed(const unsigned char* base, uint64_t newlines) {
  return base + 64 - __builtin_clzll(newlines);
}

// Bits from the byte at `from` on, of the stretch at `base`.
static inline uint64_t bits_from(const unsigned char* base, const unsigned char* from) {
  if (from <= base) return ~uint64_t{0};
  if (from >= base + 64) return 0;
  return ~uint64_t{0} << (from - base);
}

void LineScanner::start(const ScanSettings& scan, const unsigned char* begin, const unsigned char* limit) {
  scan_ = &scan;
  start_ = begin;
  limit_ = limit;
  if (begin < limit) load_stretch(cur_, scan, begin, false);
}

bool LineScanner::next(Line& line) {
  if (start_ >= limit_) return false;
  // Few words share a first letter, many a last one: the first, when it
  // is known, passes over more lines. The length window passes over lines
  // too, by the same line feeds.
  const ScanSettings& scan = *scan_;
  bool window = scan.window.min_len > 1 || scan.window.max_len < 63;
  if ((scan.last.on || window) && !scan.first.on) return next_by_ends(line);
  if (scan.first.on) {
    const unsigned char* line_start;
    if (!skim_to_first(line_start)) {
      start_ = limit_;
      return false;
    }
    start_ = line_start;
  }
  return next_line_end(line);
}

// Moves the cursor to the next line that begins with a wanted first byte,
// or with anything but a plain letter; false when no line of the run does.
bool LineScanner::skim_to_first(const unsigned char*& line_start) {
  LineCursor& cur = cur_;
  if (cur.starts == 0) {
    // Skim the stretches after this one for the next wanted line.
    const unsigned char* base = cur.base;
    bool line_at_base = cur.ends_line;
    uint64_t starts = 0;
    while (starts == 0) {
      base += 64;
      if (base >= limit_) return false;
      uint64_t newlines;
      starts = skim_stretch(*scan_, base, line_at_base, newlines);
      line_at_base = (newlines >> 63) != 0;
    }
    const unsigned char* at = base + __builtin_ctzll(starts);
    if (at >= limit_) return false;
    load_stretch(cur, *scan_, at, false);
  }
  line_start = cur.base + __builtin_ctzll(cur.starts);
  if (line_start >= limit_) return false;
  drop_below(cur, line_start);
  return true;
}

// The line that begins at start_, up to its line feed.
bool LineScanner::next_line_end(Line& line) {
  LineCursor& cur = cur_;
  bool other = false;  // a byte that is not a plain letter
  bool upper = false;  // a letter in A to Z
  while (cur.newlines == 0) {
    other = other || cur.other != 0;
    upper = upper || cur.upper != 0;
    if (cur.base + 64 >= limit_) {
      start_ = limit_;
      return false;
    }
    load_stretch(cur, *scan_, cur.base + 64, true);
  }
  int i = __builtin_ctzll(cur.newlines);
  uint64_t upto = cur.newlines ^ (cur.newlines - 1);  // bits up to the line feed
  line = Line{start_, cur.base + i, !other && (cur.other & upto) == 0, upper || (cur.upper & upto) != 0};
  drop_through(cur, i);
  start_ = line.end + 1;
  return true;
}

// When words must end with a letter, or a length window applies: only the
// lines that the stretches' `ends` mask keeps are looked at.
bool LineScanner::next_by_ends(Line& line) {
  LineCursor& cur = cur_;
  const unsigned char* start = start_;
  // `other` and `upper` cover the line's bytes in the stretches before the cursor's.
  bool other = false, upper = false;
  while (cur.ends == 0) {
    if (cur.newlines != 0) {
      start = after_last_feed(cur.base, cur.newlines);
      other = upper = false;
    }
    uint64_t part = bits_from(cur.base, start);
    other = other || (cur.other & part) != 0;
    upper = upper || (cur.upper & part) != 0;
    if (cur.base + 64 >= limit_) {
      start_ = limit_;
      return false;
    }
    load_stretch(cur, *scan_, cur.base + 64, true);
  }
  int i = __builtin_ctzll(cur.ends);
  uint64_t before = (uint64_t{1} << i) - 1;
  if (uint64_t inside = cur.newlines & before) {
    start = after_last_feed(cur.base, inside);
    other = upper = false;
  }
  uint64_t bits = bits_from(cur.base, start) & before;
  line = Line{start, cur.base + i, !other && (cur.other & bits) == 0, upper || (cur.upper & bits) != 0};
  drop_through(cur, i);
  start_ = line.end + 1;
  return true;
}
