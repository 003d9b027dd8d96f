// The scan of 64-byte stretches, written once over a thin layer of 64-byte
// operations. Each scan file (avx2.cpp, sse2.cpp, portable.cpp) includes
// this inside its own namespace, after its `Simd`, so that every one
// compiles its own copy with its own instructions and takes no code from
// outside. `Simd` holds:
//   Bytes                     64 bytes held for the operations below
//   load(p)                   the 64 bytes at p
//   eq(v, c)                  bit i: byte i is c
//   in_range(v, lo, hi)       bit i: lo <= byte i <= hi
//   top_bits(v)               bit i: byte i is 0x80 or above
//   or_bits(v, bits)          every byte or bits
//   has_bits(v, bits)         bit i: byte i has all of bits
//   has_popcount, popcount(x) whether the processor counts bits itself
//   has_pext, pext, pdep      whether it packs and unpacks bits by a mask
// NOLINTBEGIN(misc-definitions-in-headers)

constexpr int STRETCH = SCAN_STRETCH;  // the bytes of a stretch, one a bit of its masks
constexpr int LAST_BIT = STRETCH - 1;
// Where few stretches can be passed over by a last letter beyond ASCII (a
// frequent one), the tries grow rarer, doubling up to one in this many
// stretches: Korean *하다 17.61 instructions a byte, against 17.97 up to 16
// and 17.58 up to 256, the other rows of a star and an ending within 1%.
constexpr int END_BACKOFF_MOST = 64;

// Bits 0 to t set (none for t below 0).
inline uint64_t bits_up_to(int t) {
  if (t < 0) return 0;
  return t >= LAST_BIT ? ~uint64_t{0} : (uint64_t{1} << (t + 1)) - 1;
}

// Bits set in x, without a call into the compiler's library.
inline int count_bits(uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

template <class S>
inline int popcount(uint64_t x) {
  if constexpr (S::has_popcount)
    return S::popcount(x);
  else
    return x == 0 ? 0 : count_bits(x);  // most masks it counts are 0
}

// The carriage returns of the stretch at b (bits `cr`, its line feeds
// `nl`) that stand right before a line feed, in it or the next.
inline uint64_t crs_before_feeds(uint64_t cr, uint64_t nl, const unsigned char* b) {
  return cr & ((nl >> 1) | (uint64_t{b[STRETCH] == '\n'} << LAST_BIT));
}

// Bit e set where a line feed lies less than m bytes (0 < m <= 64) before
// the byte e of the stretch whose line feeds are `newlines`; `last_before`
// is the place of the last line feed of the stretch before (-1 for none,
// 63 for the byte just before this stretch).
inline uint64_t feed_within(uint64_t newlines, int last_before, int m) {
  // Line feeds of this stretch, moved up by one, smeared over m places in
  // doubling steps, the last of what is left; the one before counts for
  // bits 0 to m - 64 + its place.
  uint64_t near = newlines << 1;
  int covered = 1;
  for (; 2 * covered <= m; covered *= 2) near |= near << covered;
  if (covered < m) near |= near << (m - covered);
  return near | (last_before < 0 ? 0 : bits_up_to(m - STRETCH + last_before));
}

// The line feeds of `nl` that end lines of 64 bytes or more: lines that may
// be too long, which no window or letter rules out, since a line too long is
// an error whatever it holds. Only the first line feed of a stretch can end
// one: every later one has a line feed less than 64 bytes before it.
inline uint64_t long_ends(uint64_t nl, int last_before) {
  uint64_t first = nl & (~nl + 1);
  return last_before < 0 ? first : first & ~((uint64_t{2} << last_before) - 1);
}

// The line feeds of `nl` that may end a line whose length (a carriage
// return before its line feed may make it one longer) lies in the window;
// lines of 64 and more are kept: they may be too long.
inline uint64_t window_ends(const LengthWindow& w, uint64_t nl, uint64_t cr_ends, int last_before) {
  uint64_t ends = nl;
  // Lines of fewer than four characters are few in a word list: where
  // only those are too short, their counts rule them out for less than
  // the mask costs.
  if (w.min_len > 4) {
    int shortest = w.min_len < STRETCH ? w.min_len : STRETCH;
    ends &= ~feed_within(nl, last_before, shortest);
  }
  if (w.max_len < LAST_BIT) {
    int longest = w.max_len + 1 > 1 ? w.max_len + 1 : 1;
    ends &= feed_within(nl, last_before, longest) | long_ends(nl, last_before) | cr_ends;
  }
  return ends;
}

// What a scan compares with, kept in locals for the whole call.
struct Context {
  PlainLetters letters;
  LetterForms first, last;
  WideForms first_wide, last_wide, before_last;
  LengthWindow window;
  unsigned char fold;        // 0x20 when A to Z are plain, so that one range test finds both cases
  unsigned char first_form;  // the first letter's form with 0x20 set
  unsigned char last_form;   // the last letter's form with 0x20 set
  bool cr_trimmed;
  int one_length;            // the window's one length, 1 to 61, or 0
  bool wide_first;           // a first letter beyond ASCII is asked for
  const uint64_t* two_byte;  // the letters beyond ASCII, as utf8_letters.h has them
  const uint64_t* three_byte;
  wordgames::utf8_letters::LeadRange whole[wordgames::utf8_letters::WHOLE_LEAD_RANGES];
  const wordgames::utf8_letters::LeadRange (*exceptions)[wordgames::utf8_letters::EXCEPTION_RANGES];
  const wordgames::utf8_letters::LeadRange (*three_exceptions)[wordgames::utf8_letters::THREE_BYTE_EXCEPTION_RANGES];
};

inline Context context_of(const ScanSettings& scan) {
  Context c{scan.letters,
            scan.first,
            scan.last,
            scan.first_wide,
            scan.last_wide,
            scan.before_last,
            scan.window,
            static_cast<unsigned char>(scan.letters.upper ? 0x20 : 0),
            static_cast<unsigned char>(scan.first.forms[0] | 0x20),
            static_cast<unsigned char>(scan.last.forms[0] | 0x20),
            scan.cr_trimmed,
            scan.window.min_len == scan.window.max_len && scan.window.max_len >= 1 && scan.window.max_len <= 61
                ? scan.window.max_len
                : 0,
            scan.first_wide.count != 0,
            wordgames::utf8_letters::two_byte[scan.wide_letters],
            wordgames::utf8_letters::three_byte[scan.wide_letters],
            {},
            wordgames::utf8_letters::two_byte_exceptions[scan.wide_letters],
            wordgames::utf8_letters::three_byte_exceptions[scan.wide_letters]};
  for (int i = 0; i < wordgames::utf8_letters::WHOLE_LEAD_RANGES; ++i)
    c.whole[i] = wordgames::utf8_letters::whole_leads[scan.wide_letters][i];
  return c;
}

// Whether the byte is a plain letter that cannot begin or end a wanted word.
inline bool excluded(const LetterForms& forms, const PlainLetters& letters, unsigned char c) {
  if (!forms.on) return false;
  unsigned char lowered = static_cast<unsigned char>(c | (letters.upper ? 0x20 : 0));
  bool plain = letters.lower && lowered >= 'a' && lowered <= 'z';
  return plain && c != forms.forms[0] && c != forms.forms[1];
}

// Whether the bytes at p begin with one of the forms.
inline bool begins_with(const WideForms& forms, const unsigned char* p) {
  std::uint32_t w;
  __builtin_memcpy(&w, p, 4);
  for (int k = 0; k < forms.count; ++k)
    if ((w & forms.mask[k]) == forms.bytes[k]) return true;
  return false;
}

// Whether the bytes at q begin with a letter the scan counts: a plain
// letter, or a sequence of two or three bytes the maps call a letter.
inline bool counted_letter_at(const Context& c, const unsigned char* q) {
  const unsigned char lowered = static_cast<unsigned char>(q[0] | (c.letters.upper ? 0x20 : 0));
  if (q[0] < 0x80) return c.letters.lower && lowered >= 'a' && lowered <= 'z';
  if (q[0] < 0xC0 || q[0] >= 0xF0 || (q[1] & 0xC0) != 0x80) return false;
  if (q[0] < 0xE0) return ((c.two_byte[q[0] & 0x1F] >> (q[1] & 0x3F)) & 1) != 0;
  if ((q[2] & 0xC0) != 0x80) return false;
  return ((c.three_byte[(q[0] & 0x0F) << 6 | (q[1] & 0x3F)] >> (q[2] & 0x3F)) & 1) != 0;
}

// Whether a line that begins at q cannot begin with the first letter asked
// for: it begins with a letter the scan counts that is no form of it.
inline bool start_ruled_out(const Context& c, const unsigned char* q) {
  if (c.first.on) return excluded(c.first, c.letters, q[0]);
  return c.wide_first && !begins_with(c.first_wide, q) && counted_letter_at(c, q);
}

// Whether the bytes of [start, end) end with one of the forms; 3 bytes
// after `end` are readable.
inline bool ends_with(const WideForms& forms, const unsigned char* start, const unsigned char* end) {
  for (int k = 0; k < forms.count; ++k) {
    if (end - start < forms.length[k]) continue;
    std::uint32_t w;
    __builtin_memcpy(&w, end - forms.length[k], 4);
    if ((w & forms.mask[k]) == forms.bytes[k]) return true;
  }
  return false;
}

// Where the last character of [start, end) begins: its lead, at most two
// continuation bytes back; null where the bytes from there are no whole
// sequence.
inline const unsigned char* last_char(const unsigned char* start, const unsigned char* end) {
  const unsigned char* q = end - 1;
  while (q > start && end - q < 3 && (*q & 0xC0) == 0x80) --q;
  const std::ptrdiff_t length = *q < 0x80 ? 1 : *q < 0xE0 ? 2 : *q < 0xF0 ? 3 : 4;
  return end - q == length ? q : nullptr;
}

// Whether a line of [start, end) whose last letter, a form of the last
// letter asked for, begins at `last` cannot end with the letter before it
// asked for too: the character before is a letter the scan counts and no
// form of it. It lets the pass by a last letter beyond ASCII go by the
// ending of two letters: Hindi *कर 21.48 -> 12.26 instructions a byte,
// Greek *τε 13.51 -> 10.29, mixed *те 9.75 -> 8.49, Russian *ый 18.80 ->
// 17.03, Hebrew *נו 15.64 -> 14.29.
inline bool before_last_ruled_out(const Context& c, const unsigned char* start, const unsigned char* last) {
  if (c.before_last.count == 0 || last == start) return false;
  const unsigned char* q = last_char(start, last);
  return q != nullptr && !begins_with(c.before_last, q) && counted_letter_at(c, q);
}

// Bit i set where the form k of `forms` begins at the byte i of the
// stretch v: its later bytes in the next stretch are taken to match, and a
// form of four bytes is found by its first three.
template <class S>
inline uint64_t form_starts(const typename S::Bytes& v, const WideForms& forms, int k) {
  const std::uint32_t bytes = forms.bytes[k];
  uint64_t at = S::eq(v, static_cast<unsigned char>(bytes));
  if (forms.length[k] >= 2) at &= (S::eq(v, static_cast<unsigned char>(bytes >> 8)) >> 1) | uint64_t{1} << LAST_BIT;
  if (forms.length[k] >= 3)
    at &= (S::eq(v, static_cast<unsigned char>(bytes >> 16)) >> 2) | uint64_t{3} << (LAST_BIT - 1);
  return at;
}

// What the bytes of one stretch are, as bit masks (bit i: the byte at base + i).
struct Masks {
  uint64_t nl = 0;       // line feeds
  uint64_t cr = 0;       // carriage returns
  uint64_t plain = 0;    // plain letters
  uint64_t upper = 0;    // A to Z among them
  uint64_t last = 0;     // the forms of the last letter, in either case
  uint64_t high = 0;     // bytes above 127
  uint64_t follows = 0;  // continuation bytes, 80 to BF: bytes that are no characters
  uint64_t misfits = 0;  // bytes of sequences that are no letters of the set, or no sequences
  uint64_t due = 0;      // continuation bytes called for in the next stretch, at bits 0 and 1
};

template <class S>
inline uint64_t plain_of(const typename S::Bytes& v, const Context& c) {
  return c.letters.lower ? S::in_range(S::or_bits(v, c.fold), 'a', 'z') : 0;
}

// The leads among `leads` (C0 to EF, at p + bit) whose sequences are no
// letters of the set, looked up in the maps by their next bytes; whether
// those are continuation bytes is checked apart.
// `three`: whether some of them are leads of three bytes.
inline uint64_t misfit_leads(const unsigned char* p, uint64_t leads, const Context& c, bool three) {
  uint64_t misfits = 0;
  while (leads != 0) {
    int i = __builtin_ctzll(leads);
    leads &= leads - 1;
    const unsigned char* q = p + i;
    if (!three) {
      misfits |= ((~c.two_byte[q[0] & 0x1F] >> (q[1] & 0x3F)) & 1) << i;
      continue;
    }
    uint64_t word = q[0] < 0xE0 ? c.two_byte[q[0] & 0x1F] : c.three_byte[(q[0] & 0x0F) << 6 | (q[1] & 0x3F)];
    unsigned at = (q[0] < 0xE0 ? q[1] : q[2]) & 0x3Fu;
    misfits |= ((~word >> at) & 1) << i;
  }
  return misfits;
}

// The leads among `leads` (of two and three bytes, at p + bit) left to
// look up: the leads that stand first among them, in `rounds` rounds, begin
// letters unless their second byte lies in one of the lead's exception
// ranges (or in the next stretch).
template <class S>
inline uint64_t looked_up(const typename S::Bytes& v, const unsigned char* p, uint64_t leads, const Context& c,
                          int rounds) {
  uint64_t pending = leads;
  for (int round = 0; round < rounds && pending != 0; ++round) {
    const unsigned char lead = p[__builtin_ctzll(pending)];
    uint64_t odd = 0;
    if (lead < 0xE0)
      for (const auto& r : c.exceptions[lead & 0x1F]) odd |= S::in_range(v, r.first, r.last);
    else
      for (const auto& r : c.three_exceptions[lead & 0x0F]) odd |= S::in_range(v, r.first, r.last);
    const uint64_t at = S::eq(v, lead) & pending;
    pending &= ~at;
    leads &= ~at | (odd >> 1) | uint64_t{1} << LAST_BIT;
  }
  return leads;
}

// Up to how many leads a stretch's leads are looked up one by one.
constexpr int FEW_LEADS = 8;

// The masks of the stretch at p; `due`: the continuation bytes that
// sequences begun before it call for.
template <class S>
[[gnu::always_inline]] inline Masks classify(const typename S::Bytes& v, const unsigned char* p, const Context& c,
                                             uint64_t due) {
  Masks m;
  m.nl = S::eq(v, '\n');
  m.cr = S::eq(v, '\r');
  m.plain = plain_of<S>(v, c);
  if (c.letters.upper) m.upper = m.plain & ~S::has_bits(v, 0x20);
  if (c.last.on) m.last = S::eq(S::or_bits(v, 0x20), c.last_form);
  m.high = S::top_bits(v);
  if ((m.high | due) == 0) return m;
  // Well-formed sequences of two and three bytes are letters when their
  // lead is one of the whole leads, or when the maps say so; leads of four
  // bytes, and bytes that begin no sequence, are left to the rules.
  // Continuation bytes are the bytes above 127 without bit 6; leads of
  // three bytes and more, which most stretches lack, have bits 5 and 6 too.
  const uint64_t follows = m.high & ~S::has_bits(v, 0x40);
  const uint64_t three_up = S::has_bits(v, 0xE0);
  const uint64_t beyond = three_up != 0 ? S::has_bits(v, 0xF0) : 0;
  const uint64_t three = three_up & ~beyond;
  const uint64_t leads = m.high & ~follows & ~beyond;
  // A continuation byte where none is called for, or none where one is;
  // a lead of three bytes calls for its third only after a second, so that
  // a sequence cut short marks the line it is in and no other.
  const uint64_t called = three == 0 ? (leads << 1) | (due & (1 | (follows << 1)))
                                     : (leads << 1) | ((three << 2) & (follows << 1)) | (due & (1 | (follows << 1)));
  m.follows = follows;
  // A few leads are looked up one by one for less than the masks of the
  // whole leads and the rounds cost, after one round for the first lead's
  // byte, which most of them share (C3 in French, D7 in Hebrew); a lone
  // lead is looked up at once.
  uint64_t odd_leads;
  const int lead_count = popcount<S>(leads);
  if (lead_count <= 1) {
    odd_leads = leads;
  } else if (lead_count <= FEW_LEADS) {
    odd_leads = looked_up<S>(v, p, leads, c, 1);
  } else {
    uint64_t whole = 0;
    for (const auto& r : c.whole) whole |= S::in_range(v, r.first, r.last);
    odd_leads = looked_up<S>(v, p, leads & ~whole, c, 2);
  }
  m.misfits = (follows ^ called) | beyond | misfit_leads(p, odd_leads, c, three != 0);
  m.due = three == 0 ? leads >> LAST_BIT
                     : (leads >> LAST_BIT) | ((three >> (LAST_BIT - 1)) & (follows >> LAST_BIT) & 1) |
                           (three >> LAST_BIT) << 1;
  return m;
}

// The line open at the stretch being scanned, begun before it: the scan's
// state, kept in locals while a call lasts.
struct Open {
  const unsigned char* start;
  bool other;      // it holds bytes of no letter the scan counts
  bool wide;       // it holds letters beyond ASCII
  bool upper;      // it may hold A to Z
  bool wanted;     // it may begin with the first letter wanted
  int follows;     // its continuation bytes
  uint64_t due;    // continuation bytes called for at the stretch's bits 0 and 1
  bool cr_before;  // the byte before the stretch is a carriage return before a line feed
  int last_feed_before;
  uint64_t prev_nl;
};

// What the line open at the end of the stretch at b holds, for the next
// stretch, from the stretch's masks, its bytes of no letter the scan
// counts (`other`), its carriage returns before line feeds and its line
// feeds: the line after the last line feed, or the open line grown by the
// whole stretch.
template <class S>
inline void carry_open_line(const Masks& m, uint64_t other, uint64_t crlf, uint64_t nl, const unsigned char* b,
                            Open& o) {
  if (nl != 0) {
    const int from = STRETCH - __builtin_clzll(nl);
    const uint64_t open = ~bits_up_to(from - 1);
    o.start = b + from;
    o.other = (other & open) != 0;
    o.wide = (m.high & open) != 0;
    o.upper = (m.upper & open) != 0;
    o.follows = m.follows != 0 ? popcount<S>(m.follows & open) : 0;
    o.last_feed_before = from - 1;
  } else {
    o.other = o.other || other != 0;
    o.wide = o.wide || m.high != 0;
    o.upper = o.upper || m.upper != 0;
    if (m.follows != 0) o.follows += popcount<S>(m.follows);
    o.last_feed_before = -1;
  }
  o.due = m.due;
  o.cr_before = (crlf >> LAST_BIT) != 0;
  o.prev_nl = nl;
}

// The line feeds that may end a line worth reading in a stretch of plain
// letters after an open line of plain letters: by the lines' lengths in
// bytes, which are their counts of characters.
template <class S>
inline uint64_t plain_ends(const Context& c, uint64_t nl, uint64_t cr_ends, const Open& o) {
  const LengthWindow& w = c.window;
  if (c.one_length != 0) {
    // One length L: a line feed with the one before L + 1 bytes back (L + 2
    // with a carriage return before it); any line feed between makes the
    // line shorter, which its count then tells.
    auto feeds_back = [&](int k) { return (nl << k) | (o.prev_nl >> (STRETCH - k)); };
    return nl & (feeds_back(c.one_length + 1) | (cr_ends & feeds_back(c.one_length + 2)) |
                 long_ends(nl, o.last_feed_before));
  }
  return window_ends(w, nl, cr_ends, o.last_feed_before);
}

// The same for a stretch of letters some of which are beyond ASCII, by the
// lines' counts of characters: the window is applied to the line feeds
// packed to a bit a character (a continuation byte and a carriage return
// before a line feed take none), then the ends are put back in place. The
// first line feed is always kept: its line began before the stretch.
template <class S>
inline uint64_t counted_ends(const Context& c, uint64_t nl, uint64_t follows, uint64_t crlf) {
  const LengthWindow& w = c.window;
  const uint64_t chars = ~(follows | crlf);
  const uint64_t packed = S::pext(nl, chars);
  uint64_t kept = c.one_length != 0 ? packed & (packed << (c.one_length + 1)) : window_ends(w, packed, 0, -1);
  return S::pdep(kept, chars) | (nl & (~nl + 1));
}

// The line feeds that may end a line with the last letter wanted, when one
// is: one after a form of it or after a byte that is no plain letter (which
// decides nothing), one at the stretch's first byte, one that may end a line
// too long.
inline uint64_t last_letter_ends(const Context& c, const Masks& m, uint64_t nl, int last_before) {
  if (!c.last.on) return ~uint64_t{0};
  return (((m.last | ~m.plain) << 1) | 1) | long_ends(nl, last_before);
}

// The same for a last letter beyond ASCII, in a stretch of letters: a line
// feed right after one of its forms (or after a carriage return after
// one), one whose line's last letter may have begun before the stretch,
// one that may end a line too long.
template <class S>
[[gnu::noinline]] uint64_t wide_last_ends(const unsigned char* p, const Context& c, uint64_t nl, uint64_t cr_ends,
                                          int last_before) {
  const typename S::Bytes v = S::load(p);  // loaded again: cheaper than kept
  uint64_t form_ends = 0;                  // the last bytes of the forms, and those of forms begun before
  for (int k = 0; k < c.last_wide.count; ++k) {
    const int length = c.last_wide.length[k];
    form_ends |= (form_starts<S>(v, c.last_wide, k) << (length - 1)) | bits_up_to(length - 2);
  }
  return ((((form_ends << 1) | 1) & ~cr_ends) | (((form_ends << 2) | 3) & cr_ends)) | long_ends(nl, last_before);
}

// Copy mode: writes the `length` bytes at `from` and a line feed at `out`,
// 32 bytes at a time (a block has them readable, with its padding), and
// returns the end of what it wrote.
inline unsigned char* copy_line(unsigned char* out, const unsigned char* from, std::ptrdiff_t length) {
  __builtin_memcpy(out, from, 32);
  for (std::ptrdiff_t i = 32; i < length; i += 32) __builtin_memcpy(out + i, from + i, 32);
  out[length] = '\n';
  return out + length + 1;
}

// The letters a line of letters must begin and end with, when some are
// asked for: whether the line [start, end) (its carriage return aside) is
// ruled out by them.
inline bool ruled_out(const Context& c, const unsigned char* start, const unsigned char* end) {
  if (excluded(c.first, c.letters, start[0])) return true;
  if (excluded(c.last, c.letters, end[-1])) return true;
  // A line of letters begins and ends with a whole letter: one that is no
  // form of a letter asked for rules it out.
  if (c.first_wide.count != 0 && !begins_with(c.first_wide, start)) return true;
  return c.last_wide.count != 0 && !ends_with(c.last_wide, start, end);
}

// The lines among the line feeds `ends` of the stretch at b, when it and
// the open line hold plain letters alone: their counts are their lengths.
// Copies those worth reading out or adds them to `found`, as the whole
// scan does.
inline void plain_lines(const Context& c, const unsigned char* b, uint64_t ends, uint64_t nl, uint64_t cr_ends,
                        uint64_t upper_mask, const unsigned char* open_start, bool open_upper, bool letters_asked,
                        bool copying, const unsigned char* copy_base, unsigned char*& out, Line*& found) {
  for (; ends != 0; ends &= ends - 1) {
    const int n = __builtin_ctzll(ends);
    const uint64_t before = (uint64_t{1} << n) - 1;
    const uint64_t feeds_before = nl & before;
    const unsigned char* start = feeds_before != 0 ? b + STRETCH - __builtin_clzll(feeds_before) : open_start;
    const unsigned char* end = b + n;
    const bool cr = ((cr_ends >> n) & 1) != 0;
    const std::ptrdiff_t chars = (end - start) - (cr ? 1 : 0);
    if (chars == 0) continue;
    const auto copied = static_cast<std::uint32_t>(out - copy_base);
    if (chars + (cr ? 1 : 0) > MAX_LINE_CHARS) {
      *found++ = Line{start, end, LineKind::other, false, 0, copied};
      continue;
    }
    if (chars < c.window.min_len || chars > c.window.max_len) continue;
    if (letters_asked && ruled_out(c, start, cr ? end - 1 : end)) continue;
    if (copying && (!cr || c.cr_trimmed)) {
      out = copy_line(out, start, chars);
      continue;
    }
    bool upper = false;
    if (upper_mask != 0 || open_upper) {
      const uint64_t range =
          feeds_before != 0 ? before & ~((uint64_t{2} << (LAST_BIT - __builtin_clzll(feeds_before))) - 1) : before;
      upper = (upper_mask & range) != 0 || (feeds_before == 0 && open_upper);
    }
    *found++ = Line{start, end, LineKind::plain, upper, static_cast<int>(chars), copied};
  }
}

// The lines of `len` plain letters (a carriage return before their line
// feed or not) among the line feeds `ends` of the stretch at b, whose line
// feeds are `nl` (`prev_nl`: those of the stretch before, `capitals`,
// `prev_upper`: A to Z in both, `open_upper`: in the line open at b): a
// line feed with one len + 1
// bytes back ends one unless one more lies between (`first`: b is the
// first stretch of the run). Each copied out or found.
template <bool copying>
[[gnu::always_inline]] inline void one_length_lines(const Context& c, int len, bool letters_asked,
                                                    const unsigned char* b, uint64_t ends, uint64_t nl,
                                                    uint64_t prev_nl, uint64_t cr_ends, uint64_t capitals,
                                                    uint64_t prev_upper, bool first, bool open_upper, unsigned char*& w,
                                                    Line*& f, const unsigned char* copy_base) {
  const uint64_t between = (uint64_t{1} << len) - 1;
  for (; ends != 0; ends &= ends - 1) {
    const int n = __builtin_ctzll(ends);
    const int cr = static_cast<int>((cr_ends >> n) & 1);
    const int d = n - len - cr;  // where the line feed before it must be
    const uint64_t feeds = d >= 0 ? nl >> d : (nl << -d) | (prev_nl >> (STRETCH + d));
    if ((feeds & (between << cr | between)) != 0) continue;
    const unsigned char* line = b + n - len - cr;
    if (letters_asked && ruled_out(c, line, line + len)) continue;
    if constexpr (copying) {
      w = copy_line(w, line, len);
      continue;
    }
    // Whether the line holds A to Z; the open line's state stands for the
    // stretch before when this one is the first scanned.
    const uint64_t up = d >= 0 ? capitals >> d : (capitals << -d) | (prev_upper >> (STRETCH + d));
    const bool line_upper = (up & (between << cr | between)) != 0 || (d < 0 && first && open_upper);
    *f++ = Line{line, b + n, LineKind::plain, line_upper, len, static_cast<std::uint32_t>(w - copy_base)};
  }
}

// The scan of the stretches from b on that are plain letters, until one is
// not or the room for lines runs short: their lines' counts are their
// lengths. Lines of exactly `len` plain letters (1 to 61; 0 for any other
// window), with a carriage return before their line feed or without, are
// found from the line feeds alone. The lines are checked against the
// letters asked for, and copied out (in copy mode) or found. Returns the
// first stretch it did not scan. It stops before a stretch where a line of
// 64 bytes or more ends (it may be too long), and, in copy mode unless the
// tables trim it, where a carriage return ends one.
template <class S, bool copying>
[[gnu::noinline]] const unsigned char* plain_run(const unsigned char* b, const unsigned char* limit, const Context& c,
                                                 int len, bool letters_asked, Open& o, unsigned char*& out,
                                                 const unsigned char* copy_base, const unsigned char* out_stop,
                                                 Line*& found, const Line* room) {
  uint64_t prev_nl = o.prev_nl;
  uint64_t prev_upper = 0;  // A to Z in the stretch before, when it was scanned here
  int last_feed_before = o.last_feed_before;
  uint64_t cr_before = o.cr_before ? 1 : 0;
  const unsigned char* start = o.start;
  bool upper = o.upper;
  bool first = true;
  unsigned char* w = out;
  Line* f = found;
  // Kept in locals: the compiler would read them again after every write.
  const unsigned char fold = c.fold;
  const bool upper_plain = c.letters.upper;
  if (!c.letters.lower) return b;  // no plain letters: no such stretch
  // In copy mode lines are written out, not found; else nothing is written.
  for (; limit - b >= STRETCH && (copying ? w <= out_stop : f <= room); b += STRETCH) {
    const typename S::Bytes v = S::load(b);
    const uint64_t nl = S::eq(v, '\n');
    const uint64_t letters = S::in_range(S::or_bits(v, fold), 'a', 'z');
    // Carriage returns are looked for only where something else is.
    uint64_t crlf = 0;
    if ((letters | nl) != ~uint64_t{0}) {
      crlf = crs_before_feeds(S::eq(v, '\r'), nl, b);
      if ((letters | nl | crlf) != ~uint64_t{0}) break;
    }
    // A line of 64 bytes or more ends at the first line feed when no line
    // feed of the stretch before stands as far on.
    if ((nl != 0 && __builtin_ctzll(nl) > last_feed_before) || (copying && crlf != 0 && !c.cr_trimmed)) break;
    const uint64_t cr_ends = (crlf << 1) | cr_before;
    const uint64_t capitals = !copying && upper_plain ? letters & ~S::has_bits(v, 0x20) : 0;
    uint64_t ends = 0;
    if (len == 0) {
      // Any window: the lines whose lengths may lie in it, that may end
      // with the last letter asked for.
      uint64_t window = window_ends(c.window, nl, cr_ends, last_feed_before);
      if (c.last.on) window &= ((S::eq(S::or_bits(v, 0x20), c.last_form) | nl | crlf) << 1) | 1;
      plain_lines(c, b, window, nl, cr_ends, capitals, start, upper, letters_asked, copying, copy_base, w, f);
    } else {
      // A line feed with one len + 1 bytes back (len + 2 after a carriage
      // return) ends a line of len letters unless one more lies between.
      ends = nl & ((nl << (len + 1)) | (prev_nl >> (LAST_BIT - len)));
      if (cr_ends != 0)
        ends = (ends & ~cr_ends) | (nl & cr_ends & ((nl << (len + 2)) | (prev_nl >> (LAST_BIT - 1 - len))));
    }
    one_length_lines<copying>(c, len, letters_asked, b, ends, nl, prev_nl, cr_ends, capitals, prev_upper, first, upper,
                              w, f, copy_base);
    if (nl != 0) {
      const int from = STRETCH - __builtin_clzll(nl);
      start = b + from;
      upper = copying ? upper_plain : from < STRETCH && (capitals >> from) != 0;
      last_feed_before = from - 1;
    } else {
      upper = upper || (copying ? upper_plain : capitals != 0);
      last_feed_before = -1;
    }
    cr_before = crlf >> LAST_BIT;
    prev_nl = nl;
    prev_upper = capitals;
    first = false;
  }
  o.prev_nl = prev_nl;
  o.last_feed_before = last_feed_before;
  o.cr_before = cr_before != 0;
  o.start = start;
  o.upper = upper;
  // Whether the open line may begin with the first letter asked for, as the
  // stretches after will ask.
  if (c.first.on || c.wide_first) o.wanted = start >= b || !start_ruled_out(c, start);
  out = w;
  found = f;
  return b;
}

// The bytes at which a line worth reading may begin, when a first letter
// beyond ASCII is asked for: its forms, and every byte but a letter the scan counts
// that is no form of it; `begins`: the stretch's line starts. Where a
// line may begin as asked, the mask holds one such byte at least.
template <class S>
inline uint64_t wide_may_begin_at(const typename S::Bytes& v, const unsigned char* p, const Context& c,
                                  uint64_t begins) {
  const uint64_t plain = plain_of<S>(v, c);
  uint64_t forms = 0;
  for (int k = 0; k < c.first_wide.count; ++k) forms |= form_starts<S>(v, c.first_wide, k);
  const uint64_t high = S::top_bits(v);
  const uint64_t may = forms | ~(plain | high);
  // Lines that begin beyond ASCII with no form: the maps tell a letter;
  // the first that begins otherwise is enough.
  if ((begins & may) != 0) return may;
  for (uint64_t left = begins & high; left != 0; left &= left - 1) {
    const int i = __builtin_ctzll(left);
    if (!counted_letter_at(c, p + i)) return may | uint64_t{1} << i;
  }
  return may;
}

// Passes over the stretches from b on in which no line begins with the
// first letter asked for (plain, or beyond ASCII when `wide`), or with
// anything but a letter the scan counts, while the open line is ruled out
// by its first letter: from the line feeds and a mask of the bytes a line
// may begin with. Returns the first stretch it did not pass over; it stops
// before a stretch without a line feed, one where a line of 64 bytes or
// more ends (it may be too long), and the last, which may hold less than
// 64 bytes of whole lines.
template <class S, bool wide>
[[gnu::noinline]] const unsigned char* pass_ruled_out(const unsigned char* b, const unsigned char* limit,
                                                      const Context& c, Open& o) {
  int last = o.last_feed_before;
  uint64_t nl = 0;
  const unsigned char* const from = b;
  // With A to Z plain, one byte or 0x20 finds both cases of the letter and
  // of the others; without, A to Z are no plain letters and may begin one.
  const unsigned char fold = c.fold;
  const unsigned char form = c.first_form;
  for (; limit - b > STRETCH; b += STRETCH) {
    const typename S::Bytes v = S::load(b);
    const uint64_t feeds = S::eq(v, '\n');
    if (feeds == 0 || __builtin_ctzll(feeds) > last) break;
    const uint64_t begins = (feeds << 1) | uint64_t{last == LAST_BIT};
    if constexpr (wide) {
      if ((begins & wide_may_begin_at<S>(v, b, c, begins)) != 0) break;
    } else {
      const auto folded = S::or_bits(v, fold);
      const uint64_t ruled_out = S::in_range(folded, 'a', 'z') & ~S::eq(folded, form);
      if ((begins & ~ruled_out) != 0) break;
    }
    nl = feeds;
    last = LAST_BIT - __builtin_clzll(feeds);
  }
  if (b == from) return b;
  // What the open line holds is not known: it is not worth reading anyway,
  // unless it begins with the next stretch.
  o.last_feed_before = last;
  o.start = b - LAST_BIT + last;
  o.other = last != LAST_BIT;
  o.wide = o.upper = false;
  o.follows = 0;
  o.due = 0;
  o.cr_before = false;
  o.prev_nl = nl;
  return b;
}

// Whether the line [start, end), `end` at its line feed, cannot end with
// the last letter beyond ASCII asked for, whatever else it holds: it ends
// with a letter the scan counts that is no form of it, or with one after
// another letter than the one before it asked for (a carriage return
// before the line feed aside, when the tables trim it), or it is empty.
inline bool end_ruled_out(const Context& c, const unsigned char* start, const unsigned char* end) {
  if (end > start && end[-1] == '\r') {
    if (!c.cr_trimmed) return false;
    --end;
  }
  if (end == start) return true;
  const unsigned char* q = last_char(start, end);
  if (q == nullptr) return false;
  if (begins_with(c.last_wide, q)) return before_last_ruled_out(c, start, q);
  return counted_letter_at(c, q);
}

// Passes over the stretches from b on in which every line that ends there
// cannot end with the last letter beyond ASCII asked for. What the line
// open at the last of them holds is taken from its masks. Stops as
// pass_ruled_out does.
template <class S>
[[gnu::noinline]] const unsigned char* pass_ruled_out_by_end(const unsigned char* b, const unsigned char* limit,
                                                             const Context& c, bool first_asked, Open& o) {
  int last = o.last_feed_before;
  uint64_t nl = 0;
  const unsigned char* start = o.start;
  const unsigned char* const from = b;
  for (; limit - b > STRETCH; b += STRETCH) {
    const uint64_t feeds = S::eq(S::load(b), '\n');
    if (feeds == 0 || __builtin_ctzll(feeds) > last) break;
    bool ruled_out = true;
    const unsigned char* line = start;
    for (uint64_t f = feeds; f != 0 && ruled_out; f &= f - 1) {
      const unsigned char* end = b + __builtin_ctzll(f);
      ruled_out = end_ruled_out(c, line, end);
      line = end + 1;
    }
    if (!ruled_out) break;
    nl = feeds;
    last = LAST_BIT - __builtin_clzll(feeds);
    start = b + last + 1;
  }
  if (b == from) return b;
  // The open line begins after the last stretch's last line feed: no
  // sequence begun before that stretch reaches it.
  const unsigned char* const passed = b - STRETCH;
  const Masks m = classify<S>(S::load(passed), passed, c, 0);
  const uint64_t crlf = crs_before_feeds(m.cr, nl, passed);
  carry_open_line<S>(m, m.misfits | ~(m.plain | m.nl | crlf | m.high), crlf, nl, passed, o);
  if (first_asked) o.wanted = start >= b || !start_ruled_out(c, start);
  return b;
}

// What a call of the scan works with, kept in locals while it lasts.
struct Run {
  const Context& c;
  Line* found;                     // where the next line found goes
  Line* room;                      // the last place from which a stretch's lines fit
  unsigned char* out;              // copy mode: where the next word goes; else null
  const unsigned char* out_stop;   // copy mode: where the room for a stretch's words runs short
  const unsigned char* copy_base;  // copy mode: where this call's words begin
  bool first_asked;                // a first letter is asked for
  bool letters_asked;              // a first or last letter is
  int end_wait = 0,
      end_backoff = 1;   // stretches until the next try of the pass by a last letter, and after a failed one
  int plain_before = 2;  // how many stretches before were plain letters
  bool room_left() const { return found <= room && out <= out_stop; }
};

// Passes over the stretches from b on that need no look: runs of plain
// stretches scanned the short way (words of one length from the line
// feeds alone; unless two stretches before were plain, the next is
// scanned as any other, the length scan would stop at it often), then
// those in which no line begins with the first letter asked for (or with
// anything but a letter of the scan), then those in which no line ends
// with the last letter beyond ASCII, tried less often where few can be
// passed so. Moves b to the first stretch left; false when the room runs
// short or the limit is reached.
template <class S>
[[gnu::always_inline]] inline bool pass_over(Run& r, const unsigned char*& b, const unsigned char* limit, Open& o) {
  const Context& c = r.c;
  // A first letter asked for passes over whole stretches, faster still than a run.
  if (!c.first.on && r.plain_before >= 2 && !o.other && !o.wide && o.due == 0) {
    b = r.out != nullptr ? plain_run<S, true>(b, limit, c, c.one_length, r.letters_asked, o, r.out, r.copy_base,
                                              r.out_stop, r.found, r.room)
                         : plain_run<S, false>(b, limit, c, c.one_length, r.letters_asked, o, r.out, r.out, nullptr,
                                               r.found, r.room);
    if (!r.room_left() || b >= limit) return false;
  }
  const bool first_pass = r.first_asked && (c.wide_first || c.letters.lower);
  if (first_pass && !o.wanted) {
    b = c.wide_first ? pass_ruled_out<S, true>(b, limit, c, o) : pass_ruled_out<S, false>(b, limit, c, o);
    if (b >= limit) return false;
  }
  if (c.last_wide.count != 0 && (!first_pass || o.wanted) && --r.end_wait <= 0) {
    const unsigned char* const tried = b;
    b = pass_ruled_out_by_end<S>(b, limit, c, r.first_asked, o);
    r.end_backoff = b != tried ? 1 : r.end_backoff < END_BACKOFF_MOST / 2 ? 2 * r.end_backoff : END_BACKOFF_MOST;
    r.end_wait = b == tried ? r.end_backoff : 0;
    if (b >= limit) return false;
  }
  return true;
}

// A stretch as its masks tell it, for the decisions of its lines.
struct StretchLines {
  const unsigned char* b;
  Masks m;
  uint64_t nl;     // its line feeds, of whole lines
  uint64_t crlf;   // its carriage returns before line feeds
  uint64_t other;  // its bytes of no letter the scan counts; a line feed where a sequence calls for a continuation byte
                   // is one, of the line it ends
  uint64_t cr_ends;  // bit n set where a carriage return stands right before the line feed n
  bool counted;      // it or the open line holds continuation bytes: characters are no bytes
};

// The characters of the line from `start` to the line feed n, whose bytes
// are the bits `range` (and those of the open line, for the first).
template <class S>
[[gnu::always_inline]] inline std::ptrdiff_t count_of(const StretchLines& t, const Open& o, const unsigned char* start,
                                                      int n, uint64_t range, bool first_line) {
  std::ptrdiff_t chars = (t.b + n - start) - static_cast<std::ptrdiff_t>((t.cr_ends >> n) & 1);
  if (t.counted) chars -= popcount<S>(t.m.follows & range) + (first_line ? o.follows : 0);
  return chars;
}

// The first line feed, when the line it ends (begun before the stretch) is
// out of the window and not too long: its count tells at once.
template <class S>
[[gnu::always_inline]] inline uint64_t first_out_of_window(const Context& c, const StretchLines& t, const Open& o) {
  if (t.nl == 0) return 0;
  const int n = __builtin_ctzll(t.nl);
  const std::ptrdiff_t chars = count_of<S>(t, o, o.start, n, bits_up_to(n), true);
  const bool outside = chars < MAX_LINE_CHARS && (chars < c.window.min_len || chars > c.window.max_len);
  return outside ? t.nl & (~t.nl + 1) : 0;
}

// The line feeds of the lines that may be worth reading: all of them where
// some line holds anything else than letters the scan counts; else those
// the window and the letters asked for leave.
template <class S>
[[gnu::always_inline]] inline uint64_t lines_worth(const Context& c, const StretchLines& t, const Open& o) {
  if (t.other != 0 || o.other) return t.nl;
  uint64_t ends;
  if (!t.counted)
    ends = plain_ends<S>(c, t.nl, t.cr_ends, o);
  else if constexpr (S::has_pext)
    ends = counted_ends<S>(c, t.nl, t.m.follows, t.crlf) & ~first_out_of_window<S>(c, t, o);
  else  // bytes are at least as many as characters: only too few rule a line out
    ends = window_ends(LengthWindow{c.window.min_len, 100}, t.nl, t.cr_ends, o.last_feed_before) &
           ~first_out_of_window<S>(c, t, o);
  ends &= last_letter_ends(c, t.m, t.nl, o.last_feed_before);
  // Worth its masks where more than one line is left to look at.
  if (c.last_wide.count != 0 && (ends & (ends - 1)) != 0)
    ends &= wide_last_ends<S>(t.b, c, t.nl, t.cr_ends, o.last_feed_before);
  return ends;
}

// The decision for the line that ends at the line feed n of the stretch:
// passed over, found for the rules, copied out or found as a line of
// letters.
template <class S>
[[gnu::always_inline]] inline void decide_line(Run& r, const StretchLines& t, const Open& o, int n) {
  const Context& c = r.c;
  const uint64_t feeds_before = t.nl & ((uint64_t{1} << n) - 1);
  const bool first_line = feeds_before == 0;  // it began before the stretch
  const int from = first_line ? 0 : STRETCH - __builtin_clzll(feeds_before);
  const uint64_t range = bits_up_to(n) & ~((uint64_t{1} << from) - 1);  // the line's bits and its line feed
  const unsigned char* start = first_line ? o.start : t.b + from;
  const unsigned char* end = t.b + n;
  // A line begun before the stretch with a letter that rules it out is not
  // read, whatever it holds, unless it may be too long.
  if (first_line && r.first_asked && !o.wanted && o.start < t.b && end - start <= MAX_LINE_CHARS) return;
  const auto copied = static_cast<std::uint32_t>(r.out - r.copy_base);
  if ((t.other & range) != 0 || (first_line && o.other)) {
    *r.found++ = Line{start, end, LineKind::other, false, 0, copied};
    return;
  }
  const bool cr = ((t.cr_ends >> n) & 1) != 0;
  const std::ptrdiff_t chars = count_of<S>(t, o, start, n, range, first_line);
  if (chars == 0) return;  // an empty line holds no word
  // A carriage return that ends the list counts: the rules decide a line
  // it may make too long.
  if (chars + (cr ? 1 : 0) > MAX_LINE_CHARS) {
    *r.found++ = Line{start, end, LineKind::other, false, 0, copied};
    return;
  }
  // The count is the word's count: lines out of the window pass.
  if (chars < c.window.min_len || chars > c.window.max_len) return;
  if (r.letters_asked && ruled_out(c, start, cr ? end - 1 : end)) return;
  // A word to copy, unless the tables keep its carriage return.
  if (r.out != nullptr && (!cr || c.cr_trimmed)) {
    r.out = copy_line(r.out, start, (end - start) - (cr ? 1 : 0));
    return;
  }
  const bool wide = (t.m.high & range) != 0 || (first_line && o.wide);
  const bool upper = (t.m.upper & range) != 0 || (first_line && o.upper);
  *r.found++ = Line{start, end, wide ? LineKind::letters : LineKind::plain, upper, static_cast<int>(chars), copied};
}

// One stretch read whole: its masks, the lines worth a look decided (those
// of plain letters alone, in the stretch and the open line, most
// stretches of most lists, the short way), the open line carried.
template <class S>
[[gnu::always_inline]] inline void read_stretch(Run& r, const unsigned char* b, const unsigned char* limit, Open& o) {
  const Context& c = r.c;
  StretchLines t;
  t.b = b;
  // Only whole lines count; past the limit lie a line's first bytes or padding.
  const uint64_t whole = limit - b < STRETCH ? bits_up_to(static_cast<int>(limit - b) - 1) : ~uint64_t{0};
  t.m = classify<S>(S::load(b), b, c, o.due);
  t.nl = t.m.nl & whole;
  t.crlf = t.m.cr == 0 ? 0 : crs_before_feeds(t.m.cr, t.nl, b);
  t.other = t.m.misfits | ~(t.m.plain | t.m.nl | t.crlf | t.m.high);
  t.cr_ends = (t.crlf << 1) | uint64_t{o.cr_before};
  t.counted = (t.m.follows | static_cast<uint64_t>(o.follows)) != 0;
  uint64_t ends = lines_worth<S>(c, t, o);
  if ((t.m.high | t.other) == 0 && !o.other && !o.wide) {
    plain_lines(c, b, ends, t.nl, t.cr_ends, t.m.upper, o.start, o.upper, r.letters_asked, r.out != nullptr,
                r.copy_base, r.out, r.found);
    ends = 0;
  }
  for (; ends != 0; ends &= ends - 1) decide_line<S>(r, t, o, __builtin_ctzll(ends));
  carry_open_line<S>(t.m, t.other, t.crlf, t.nl, b, o);
  r.plain_before = (t.m.high | t.other) == 0 ? r.plain_before + 1 : 0;
  // Whether the open line may begin with the first letter, once it begins
  // in this stretch (at its first byte after one passed over).
  if (r.first_asked && (t.nl != 0 || o.start == b)) o.wanted = o.start >= b + STRETCH || !start_ruled_out(c, o.start);
}

template <class S>
bool scan_stretches(ScanState& st) {
  const Context c = context_of(*st.scan);
  Open o{st.line_start,   st.open_other,  st.open_wide, st.open_upper,       st.open_wanted,
         st.open_follows, st.follows_due, st.cr_before, st.last_feed_before, st.prev_nl};
  const bool first_asked = c.first.on || c.wide_first;
  // Many stretches a call, until the room for their lines runs short.
  Run r{c,
        st.found_lines,
        st.found_lines + (ScanState::FOUND_ROOM - STRETCH),
        st.copy_to,
        st.copy_to != nullptr ? st.copy_to + (st.copy_room - ScanState::COPY_ROOM) : nullptr,
        st.copy_to,
        first_asked,
        first_asked || c.first_wide.count != 0 || c.last.on || c.last_wide.count != 0};
  const unsigned char* b = st.base;
  const unsigned char* const limit = st.limit;
  for (; r.room_left() && b < limit && pass_over<S>(r, b, limit, o); b += STRETCH) read_stretch<S>(r, b, limit, o);
  st.base = b;
  st.line_start = o.start;
  st.open_other = o.other;
  st.open_wide = o.wide;
  st.open_upper = o.upper;
  st.open_wanted = o.wanted;
  st.open_follows = o.follows;
  st.follows_due = o.due;
  st.cr_before = o.cr_before;
  st.last_feed_before = o.last_feed_before;
  st.prev_nl = o.prev_nl;
  st.found = static_cast<int>(r.found - st.found_lines);
  st.taken = 0;
  st.copied = static_cast<std::size_t>(r.out - st.copy_to);
  return st.found != 0 || st.copied != 0;
}
// NOLINTEND(misc-definitions-in-headers)
