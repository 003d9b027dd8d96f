#include "line_scan.h"

#if defined(__x86_64__) || defined(__i386__)
#define WORDGAMES_X86 1
#include <immintrin.h>
#endif

namespace line_scan_detail {

// What the bytes of one stretch are, as bit masks (bit i: the byte at base + i).
struct Masks {
  uint64_t nl = 0;      // line feeds
  uint64_t cr = 0;      // carriage returns
  uint64_t plain = 0;   // plain letters
  uint64_t upper = 0;   // A to Z among them
  uint64_t high = 0;    // bytes above 127
  uint64_t lead = 0;    // C3 to C5: may begin a two-byte letter
  uint64_t follow = 0;  // 80 to BF but 97 and B7: may end one
  uint64_t first = 0;   // the forms of the first letter, in either case
  uint64_t last = 0;    // the forms of the last letter, in either case
};

}  // namespace line_scan_detail

using line_scan_detail::Masks;

namespace {

// The constant bytes a classification compares with.
struct Forms {
  unsigned char fold;   // 0x20 when A to Z are plain, so that one range test finds both cases
  unsigned char first;  // the first letter's form with 0x20 set
  unsigned char last;   // the last letter's form with 0x20 set
  bool lower;           // a to z are plain at all
  bool last_on;         // the last letter is wanted
  bool upper;           // A to Z are plain
};

Forms forms_of(const ScanSettings& scan) {
  return Forms{static_cast<unsigned char>(scan.letters.upper ? 0x20 : 0),
               static_cast<unsigned char>(scan.first.forms[0] | 0x20),
               static_cast<unsigned char>(scan.last.forms[0] | 0x20),
               scan.letters.lower,
               scan.last.on,
               scan.letters.upper};
}

bool is_follow(unsigned char b) { return b >= 0x80 && b <= 0xBF && b != 0x97 && b != 0xB7; }

#if WORDGAMES_X86
// 16 bytes at a time; every x86-64 processor has these instructions.
inline uint64_t mask16(__m128i v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }
inline __m128i in_range16(__m128i v, unsigned char lo, unsigned char count) {
  const __m128i from = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(lo)));
  return _mm_cmpeq_epi8(_mm_min_epu8(from, _mm_set1_epi8(static_cast<char>(count - 1))), from);
}

template <bool Last, bool Upper>
Masks classify_sse2(const unsigned char* p, const Forms& f) {
  Masks m;
  for (int k = 0; k < 4; ++k) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const int at = 16 * k;
    m.nl |= mask16(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n'))) << at;
    m.cr |= mask16(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r'))) << at;
    m.high |= mask16(b) << at;
    if (f.lower) {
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
  if (m.high != 0) {
    for (int k = 0; k < 4; ++k) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      const int at = 16 * k;
      m.lead |= mask16(in_range16(b, 0xC3, 3)) << at;
      const __m128i odd = _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0x97))),
                                       _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(0xB7))));
      m.follow |= mask16(_mm_andnot_si128(odd, in_range16(b, 0x80, 0x40))) << at;
    }
  }
  return m;
}

// 32 bytes at a time, where the processor has AVX2.
__attribute__((target("avx2"))) inline uint64_t mask32(__m256i v) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(v));
}
__attribute__((target("avx2"))) inline __m256i in_range32(__m256i v, unsigned char lo, unsigned char count) {
  const __m256i from = _mm256_sub_epi8(v, _mm256_set1_epi8(static_cast<char>(lo)));
  return _mm256_cmpeq_epi8(_mm256_min_epu8(from, _mm256_set1_epi8(static_cast<char>(count - 1))), from);
}

template <bool Last, bool Upper>
__attribute__((target("avx2"))) Masks classify_avx2(const unsigned char* p, const Forms& f) {
  Masks m;
  for (int k = 0; k < 2; ++k) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
    const int at = 32 * k;
    m.nl |= mask32(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('\n'))) << at;
    m.cr |= mask32(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('\r'))) << at;
    m.high |= mask32(b) << at;
    if (f.lower) {
      uint64_t plain = mask32(in_range32(_mm256_or_si256(b, _mm256_set1_epi8(static_cast<char>(f.fold))), 'a', 26));
      m.plain |= plain << at;
      if constexpr (Upper) m.upper |= (plain & ~mask32(_mm256_slli_epi16(b, 2))) << at;
    }
    if constexpr (Last) {
      const __m256i any_case = _mm256_or_si256(b, _mm256_set1_epi8(0x20));
      m.last |= mask32(_mm256_cmpeq_epi8(any_case, _mm256_set1_epi8(static_cast<char>(f.last)))) << at;
    }
  }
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

// The skim of a stretch: its line feeds, and the bytes that may begin a
// word when the first letter is wanted: its forms, and every byte that is
// no plain letter.
struct Skim {
  uint64_t nl;
  uint64_t may_begin;
};

Skim skim_sse2(const unsigned char* p, const Forms& f) {
  Skim k{0, 0};
  for (int i = 0; i < 4; ++i) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const int at = 16 * i;
    k.nl |= mask16(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n'))) << at;
    uint64_t plain =
        f.lower ? mask16(in_range16(_mm_or_si128(b, _mm_set1_epi8(static_cast<char>(f.fold))), 'a', 26)) : 0;
    uint64_t form =
        mask16(_mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(0x20)), _mm_set1_epi8(static_cast<char>(f.first))));
    k.may_begin |= (form | (~plain & 0xFFFFu)) << at;
  }
  return k;
}

__attribute__((target("avx2"))) Skim skim_avx2(const unsigned char* p, const Forms& f) {
  Skim k{0, 0};
  for (int i = 0; i < 2; ++i) {
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
    const int at = 32 * i;
    k.nl |= mask32(_mm256_cmpeq_epi8(b, _mm256_set1_epi8('\n'))) << at;
    uint64_t plain =
        f.lower ? mask32(in_range32(_mm256_or_si256(b, _mm256_set1_epi8(static_cast<char>(f.fold))), 'a', 26)) : 0;
    uint64_t form = mask32(
        _mm256_cmpeq_epi8(_mm256_or_si256(b, _mm256_set1_epi8(0x20)), _mm256_set1_epi8(static_cast<char>(f.first))));
    k.may_begin |= (form | (~plain & 0xFFFFFFFFu)) << at;
  }
  return k;
}
#endif

// A byte at a time, for processors without the instructions above.
[[maybe_unused]] Masks classify_bytes(const unsigned char* p, const Forms& f) {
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

// The classification the settings and the processor want.
using Classifier = Masks (*)(const unsigned char*, const Forms&);

Classifier classifier_for(const Forms& f, bool wide) {
#if WORDGAMES_X86
  if (wide) {
    if (f.last_on) return f.upper ? classify_avx2<true, true> : classify_avx2<true, false>;
    return f.upper ? classify_avx2<false, true> : classify_avx2<false, false>;
  }
  if (f.last_on) return f.upper ? classify_sse2<true, true> : classify_sse2<true, false>;
  return f.upper ? classify_sse2<false, true> : classify_sse2<false, false>;
#else
  (void)f;
  (void)wide;
  return classify_bytes;
#endif
}

[[maybe_unused]] Skim skim_bytes(const unsigned char* p, const Forms& f) {
  Masks m = classify_bytes(p, f);
  return Skim{m.nl, m.first | ~m.plain};
}

// Bits 0 to t set (none for t below 0).
inline uint64_t bits_up_to(int t) {
  if (t < 0) return 0;
  return t >= 63 ? ~uint64_t{0} : (uint64_t{1} << (t + 1)) - 1;
}

// Bit e set where a line feed lies less than m bytes (0 < m <= 64) before
// the byte e of the stretch whose line feeds are `newlines`; `last_before`
// is the place of the last line feed of the stretch before (-1 for none,
// 63 for the byte just before this stretch).
inline uint64_t feed_within(uint64_t newlines, int last_before, int m) {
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
inline uint64_t feed_in_64(uint64_t newlines, int last_before) {
  uint64_t after_feed = newlines << 1;
  uint64_t from_here = after_feed != 0 ? ~((after_feed & (~after_feed + 1)) - 1) : 0;
  return from_here | (last_before < 0 ? 0 : bits_up_to(last_before));
}

// The line feeds of a stretch of plain letters that may end a line worth
// reading: its length in bytes within the window (a carriage return before
// its line feed may make it one longer), its last byte a form of the last
// letter. Lines of 64 bytes and more are kept: they may be too long.
uint64_t plain_ends(const ScanSettings& scan, const Masks& m, uint64_t crlf, bool cr_before, int last_before) {
  uint64_t ends = m.nl;
  if (scan.last.on) ends &= ((m.last | ~m.plain) << 1) | 1;
  const LengthWindow& w = scan.window;
  if (w.min_len > 1) {
    int shortest = w.min_len < 64 ? w.min_len : 64;
    ends &= ~feed_within(m.nl, last_before, shortest);
  }
  if (w.max_len < 63) {
    int longest = w.max_len + 1 > 1 ? w.max_len + 1 : 1;
    ends &=
        feed_within(m.nl, last_before, longest) | ~feed_in_64(m.nl, last_before) | (crlf << 1) | uint64_t{cr_before};
  }
  return ends;
}

// Whether the byte is a plain letter that cannot begin or end a wanted word.
inline bool excluded(const LetterForms& forms, const PlainLetters& letters, unsigned char c) {
  if (!forms.on) return false;
  unsigned char lowered = static_cast<unsigned char>(c | (letters.upper ? 0x20 : 0));
  bool plain = letters.lower && lowered >= 'a' && lowered <= 'z';
  return plain && c != forms.forms[0] && c != forms.forms[1];
}

// Bits set in x, without a call into the compiler's library; most masks it
// counts are 0.
inline int popcount(uint64_t x) {
  if (x == 0) return 0;
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

}  // namespace

void LineScanner::start(const ScanSettings& scan, const unsigned char* begin, const unsigned char* limit) {
  scan_ = &scan;
  base_ = begin;
  limit_ = limit;
  resume_ = begin;
  line_start_ = begin;
  open_dirty_ = open_other_ = open_latin_ = open_upper_ = false;
  open_wanted_ = true;
  open_pairs_ = 0;
  lead_before_ = false;
  last_feed_before_ = 63;  // `begin` begins a line
  cr_before_ = false;
  found_ = taken_ = 0;
#if WORDGAMES_X86
  wide_ = __builtin_cpu_supports("avx2");
#endif
}

// The lines worth reading that end in a stretch of plain letters, whose
// open line (begun before it) holds plain letters only too.
void LineScanner::collect_plain(const unsigned char* b, const Masks& m, uint64_t crlf) {
  const ScanSettings& scan = *scan_;
  uint64_t ends = plain_ends(scan, m, crlf, cr_before_, last_feed_before_);
  while (ends != 0) {
    int n = __builtin_ctzll(ends);
    ends &= ends - 1;
    uint64_t before = (uint64_t{1} << n) - 1;
    uint64_t feeds_before = m.nl & before;
    const unsigned char* start = feeds_before != 0 ? b + 64 - __builtin_clzll(feeds_before) : line_start_;
    const unsigned char* end = b + n;
    bool cr = n == 0 ? cr_before_ : ((crlf >> (n - 1)) & 1) != 0;
    long chars = (end - start) - (cr ? 1 : 0);
    if (chars == 0 || chars < scan.window.min_len || chars > scan.window.max_len) {
      if (chars <= 98) continue;
    }
    if (scan.first.on && excluded(scan.first, scan.letters, start[0])) continue;
    if (scan.last.on && excluded(scan.last, scan.letters, end[cr ? -2 : -1])) continue;
    bool upper = false;
    if (m.upper != 0 || open_upper_) {
      uint64_t range =
          feeds_before != 0 ? before & ~((uint64_t{2} << (63 - __builtin_clzll(feeds_before))) - 1) : before;
      upper = (m.upper & range) != 0 || (feeds_before == 0 && open_upper_);
    }
    found_lines_[found_++] =
        Line{start, end, chars <= 98 ? LineKind::plain : LineKind::other, upper, static_cast<int>(chars)};
  }
}

bool LineScanner::scan_stretch() {
  found_ = taken_ = 0;
  const ScanSettings& scan = *scan_;
  const Forms forms = forms_of(scan);
  const Classifier classify = classifier_for(forms, wide_);
  while (found_ == 0) {
    const unsigned char* b = base_;
    if (b >= limit_) return false;
    base_ += 64;
    if (scan.first.on && !open_wanted_) {
      // Words must begin with a letter: a stretch in which no line begins
      // with it (or with anything but a plain letter) is passed over.
#if WORDGAMES_X86
      Skim k = wide_ ? skim_avx2(b, forms) : skim_sse2(b, forms);
#else
      Skim k = skim_bytes(b, forms);
#endif
      if (limit_ - b < 64) k.nl &= bits_up_to(static_cast<int>(limit_ - b) - 1);
      uint64_t begins = (k.nl << 1) | uint64_t{last_feed_before_ == 63};
      if ((begins & k.may_begin) == 0) {
        if (k.nl != 0) {
          last_feed_before_ = 63 - __builtin_clzll(k.nl);
          line_start_ = b + last_feed_before_ + 1;
        } else {
          last_feed_before_ = -1;
        }
        // What the open line holds is not known: it is not worth reading
        // anyway, unless it begins with the next stretch.
        open_dirty_ = open_other_ = line_start_ != b + 64;
        open_latin_ = open_upper_ = false;
        open_pairs_ = 0;
        lead_before_ = cr_before_ = false;
        continue;
      }
    }
    Masks m = classify(b, forms);
    // Only whole lines count; past limit_ lie a line's first bytes or padding.
    if (limit_ - b < 64) m.nl &= bits_up_to(static_cast<int>(limit_ - b) - 1);
    const bool next_feed = b[64] == '\n';
    const uint64_t crlf = m.cr & ((m.nl >> 1) | (uint64_t{next_feed} << 63));
    const uint64_t not_plain = ~(m.plain | m.nl | crlf);
    if (not_plain == 0 && !open_dirty_) {
      // Plain letters only: the lines' lengths are their counts.
      collect_plain(b, m, crlf);
      if (m.nl != 0) {
        int from = 64 - __builtin_clzll(m.nl);
        line_start_ = b + from;
        open_upper_ = from < 64 && (m.upper >> from) != 0;
        last_feed_before_ = from - 1;
      } else {
        open_upper_ = open_upper_ || m.upper != 0;
        last_feed_before_ = -1;
      }
      lead_before_ = false;
      cr_before_ = (crlf >> 63) != 0;
      if (scan.first.on && m.nl != 0)
        open_wanted_ = line_start_ >= b + 64 || !excluded(scan.first, scan.letters, *line_start_);
      continue;
    }
    const uint64_t latin = m.lead | m.follow;
    const uint64_t other = not_plain & ~latin;
    const uint64_t pairs = m.follow & ((m.lead << 1) | uint64_t{lead_before_});
    // The lines that end in this stretch, in order: the first may have
    // begun before it.
    uint64_t feeds = m.nl;
    const unsigned char* start = line_start_;
    bool carried = true;
    uint64_t taken = 0;  // the bits of the lines before the current one
    while (feeds != 0) {
      int n = __builtin_ctzll(feeds);
      feeds &= feeds - 1;
      uint64_t through = (uint64_t{2} << n) - 1;  // bits up to the line feed (n < 64)
      if (n == 63) through = ~uint64_t{0};
      uint64_t range = through & ~taken;  // the line's bits and its line feed
      const unsigned char* end = b + n;
      const unsigned char* line_start = start;
      bool from_before = carried;
      start = end + 1;
      carried = false;
      taken = through;
      if ((other & range) != 0 || (from_before && open_other_)) {
        found_lines_[found_++] = Line{line_start, end, LineKind::other, false, 0};
        continue;
      }
      bool cr = n == 0 ? cr_before_ : ((crlf >> (n - 1)) & 1) != 0;
      long chars = (end - line_start) - (cr ? 1 : 0);
      bool has_latin = (latin & range) != 0 || (from_before && open_latin_);
      if (has_latin) chars -= popcount(pairs & range) + (from_before ? open_pairs_ : 0);
      if (chars == 0) continue;  // an empty line holds no word
      LineKind kind = has_latin ? LineKind::latin : LineKind::plain;
      if (chars <= 98) {
        // The count is the word's count: lines out of the window pass.
        if (chars < scan.window.min_len || chars > scan.window.max_len) continue;
        if (excluded(scan.first, scan.letters, line_start[0])) continue;
        if (excluded(scan.last, scan.letters, end[cr ? -2 : -1])) continue;
      } else {
        kind = LineKind::other;  // too long: the rules report it
      }
      bool upper = (m.upper & range) != 0 || (from_before && open_upper_);
      found_lines_[found_++] = Line{line_start, end, kind, upper, static_cast<int>(chars)};
    }

    // What the line open at the stretch's end holds, for the next stretch.
    if (m.nl != 0) {
      int from = 64 - __builtin_clzll(m.nl);
      uint64_t open = from == 64 ? 0 : ~bits_up_to(from - 1);
      line_start_ = b + from;
      open_dirty_ = (not_plain & open) != 0;
      open_other_ = (other & open) != 0;
      open_latin_ = (latin & open) != 0;
      open_upper_ = (m.upper & open) != 0;
      open_pairs_ = popcount(pairs & open);
      last_feed_before_ = from - 1;
    } else {
      open_dirty_ = open_dirty_ || not_plain != 0;
      open_other_ = open_other_ || other != 0;
      open_latin_ = open_latin_ || latin != 0;
      open_upper_ = open_upper_ || m.upper != 0;
      open_pairs_ += popcount(pairs);
      last_feed_before_ = -1;
    }
    lead_before_ = (m.lead >> 63) != 0;
    cr_before_ = (crlf >> 63) != 0;
    if (scan.first.on) {
      // Whether the open line may begin with the first letter.
      if (m.nl != 0) open_wanted_ = !excluded(scan.first, scan.letters, *line_start_) || line_start_ >= b + 64;
    }
  }
  return true;
}
