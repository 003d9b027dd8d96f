// Stage one of the scan: the kernels that turn 64-byte stretches into bit
// masks and mark from them the lines worth a decision, written once over a
// thin layer of 64-byte operations. Each scan file (avx2.cpp, sse2.cpp,
// portable.cpp) includes this inside its own namespace, after its `Simd`,
// so that each compiles its own copy with its own instructions and takes
// no code from outside; the decision for each line (line_scan.cpp) is
// compiled once. `Simd` holds:
//   Bytes                     64 bytes held for the operations below
//   load(p)                   the 64 bytes at p
//   eq(v, c)                  bit i: byte i is c
//   in_range(v, lo, hi)       bit i: lo <= byte i <= hi
//   in_range_but(v, lo, hi, c) the same, where byte i is not c
//   top_bits(v)               bit i: byte i is 0x80 or above
//   or_bits(v, bits)          every byte or bits
//   has_bits(v, bits)         bit i: byte i has all of bits
//   has_popcount, popcount(x) whether the processor counts bits itself
//   has_pext, pext, pdep      whether it packs and unpacks bits by a mask
// NOLINTBEGIN(misc-definitions-in-headers)

#include "bits.h"

template <class S>
inline int popcount(uint64_t x) {
  if constexpr (S::has_popcount)
    return S::popcount(x);
  else
    return x == 0 ? 0 : count_bits(x);  // most masks it counts are 0
}

// Bit e set where a line feed lies less than m bytes (0 < m <= 64) before
// the byte e of the stretch whose line feeds are `nl`, those of the stretch
// before being `prev_nl`.
inline uint64_t feed_within(uint64_t nl, uint64_t prev_nl, int m) {
  // The line feeds, moved up by one, smeared over m places in doubling
  // steps; the last one before counts for bits 0 to m - 64 + its place.
  uint64_t near = nl << 1;
  int covered = 1;
  for (; 2 * covered <= m; covered *= 2) near |= near << covered;
  if (covered < m) near |= near << (m - covered);
  return near | (prev_nl == 0 ? 0 : bits_up_to(m - 1 - __builtin_clzll(prev_nl)));
}

// The line feeds of `nl` that may end a line whose count of bytes, less a
// carriage return before its line feed (`cr_ends`), lies in the window of
// the request (`prev_nl`: the line feeds of the stretch before); a line of
// 64 bytes or more may end at any.
inline uint64_t window_ends(const MarkRequest& q, uint64_t nl, uint64_t prev_nl, uint64_t cr_ends) {
  if (q.one_length != 0) {
    // A line feed with one that many bytes and one back (and one more after
    // a carriage return); one between makes the line shorter, which the
    // walk's count tells.
    const int k = q.one_length + 1;
    const uint64_t back = (nl << k) | (prev_nl >> (STRETCH - k));
    if (cr_ends == 0) return nl & back;
    return nl & ((back & ~cr_ends) | (cr_ends & ((nl << (k + 1)) | (prev_nl >> (LAST_BIT - k)))));
  }
  uint64_t ends = nl;
  if (q.shortest != 0) ends &= ~feed_within(nl, prev_nl, q.shortest);
  if (q.longest != 0) ends &= feed_within(nl, prev_nl, q.longest) | cr_ends;
  return ends;
}

// The first line feed of `nl`, when the line it ends began 64 bytes or more
// before: a line that may be too long, which no window or letter rules out,
// since a line too long is an error whatever it holds. No later line feed
// can end one.
inline uint64_t long_ends(uint64_t nl, uint64_t prev_nl) {
  // It begins after the last line feed of `prev_nl` when that lies before it.
  const uint64_t first = nl & (~nl + 1);
  return first > prev_nl ? first : 0;
}

// The carriage returns of the stretch v at p right before a line feed, of
// `nl` or the next stretch's first byte.
template <class S>
inline uint64_t crlf_of(const typename S::Bytes& v, const unsigned char* p, uint64_t nl) {
  return S::eq(v, '\r') & ((nl >> 1) | uint64_t{p[STRETCH] == '\n'} << LAST_BIT);
}

// Bit i set where the last byte of a form of `length` bytes of `forms` may
// be the byte i of the stretch v.
template <class S>
inline uint64_t form_ends(const typename S::Bytes& v, const FormBytes& forms, int length) {
  uint64_t at = 0;
  for (int k = 0; k < forms.count; ++k)
    if (forms.length[k] == length) at |= S::eq(v, forms.last[k]);
  return at;
}

// The UTF-8 sequences of a stretch.
struct Sequences {
  uint64_t follows = 0;        // continuation bytes, 80 to BF: bytes that are no characters
  uint64_t misfits = 0;        // bytes of sequences that are no letters of the set, or of no sequence
  uint64_t letter_starts = 0;  // the leads of whole sequences that are letters of the set
  uint64_t letter_ends = 0;    // their last bytes
  uint64_t due = 0;            // continuation bytes called for in the next stretch, at bits 0 and 1
};

// The letter set's maps, with its whole leads in locals.
struct LetterMaps {
  const uint64_t* two_byte;
  const uint64_t* three_byte;
  wordgames::utf8_letters::LeadRange whole[wordgames::utf8_letters::WHOLE_LEAD_RANGES];
  const wordgames::utf8_letters::LeadRange (*exceptions)[wordgames::utf8_letters::EXCEPTION_RANGES];
  const wordgames::utf8_letters::LeadRange (*three_exceptions)[wordgames::utf8_letters::THREE_BYTE_EXCEPTION_RANGES];
};

// The leads among `leads` (C0 to EF, at p + bit) whose sequences are no
// letters of the set, looked up in the maps by their next bytes; whether
// those are continuation bytes is checked apart.
inline uint64_t misfit_leads(const unsigned char* p, uint64_t leads, const LetterMaps& maps) {
  uint64_t misfits = 0;
  for (; leads != 0; leads &= leads - 1) {
    const int i = __builtin_ctzll(leads);
    const unsigned char* q = p + i;
    const uint64_t word =
        q[0] < 0xE0 ? maps.two_byte[q[0] & 0x1F] : maps.three_byte[(q[0] & 0x0F) << 6 | (q[1] & 0x3F)];
    misfits |= ((~word >> ((q[0] < 0xE0 ? q[1] : q[2]) & 0x3Fu)) & 1) << i;
  }
  return misfits;
}

// The leads among `leads` (of two and three bytes, at p + bit) left to
// look up: the leads that stand first among them, in `rounds` rounds, begin
// letters unless their second byte lies in one of the lead's exception
// ranges (or in the next stretch).
template <class S>
inline uint64_t looked_up(const typename S::Bytes& v, const unsigned char* p, uint64_t leads, const LetterMaps& maps,
                          int rounds) {
  uint64_t pending = leads;
  for (int round = 0; round < rounds && pending != 0; ++round) {
    const unsigned char lead = p[__builtin_ctzll(pending)];
    uint64_t odd = 0;
    if (lead < 0xE0)
      for (const auto& r : maps.exceptions[lead & 0x1F]) odd |= S::in_range(v, r.first, r.last);
    else
      for (const auto& r : maps.three_exceptions[lead & 0x0F]) odd |= S::in_range(v, r.first, r.last);
    const uint64_t at = S::eq(v, lead) & pending;
    pending &= ~at;
    leads &= ~at | (odd >> 1) | uint64_t{1} << LAST_BIT;
  }
  return leads;
}

// Up to how many leads a stretch's leads are looked up one by one, after a
// round for the first one's byte (instructions a byte with 4, 8, 16, 64:
// French ??t?? 5.89, 5.72, 5.69, 5.64; Bulgarian ????? 5.59 up to 16, 9.12
// at 64; mixed ????? 7.47 up to 8, 7.55 at 16).
constexpr int FEW_LEADS = 8;

// The sequences of the stretch v at p, whose bytes above 127 are `high`;
// `due`: the continuation bytes that sequences begun before it call for.
template <class S>
[[gnu::always_inline]] inline Sequences sequences_of(const typename S::Bytes& v, const unsigned char* p, uint64_t high,
                                                     uint64_t due, const LetterMaps& maps) {
  // Continuation bytes are the bytes above 127 without bit 6; leads of
  // three bytes and more, which most stretches lack, have bits 5 and 6 too.
  // Leads of four bytes, and bytes that begin no sequence, are misfits.
  Sequences s;
  s.follows = high & ~S::has_bits(v, 0x40);
  const uint64_t three_up = S::has_bits(v, 0xE0);
  const uint64_t beyond = three_up != 0 ? S::has_bits(v, 0xF0) : 0;
  const uint64_t three = three_up & ~beyond;
  const uint64_t leads = high & ~s.follows & ~beyond;
  // A continuation byte where none is called for, or none where one is;
  // a lead of three bytes calls for its third only after a second, so that
  // a sequence cut short marks the line it is in and no other.
  const uint64_t called = (leads << 1) | ((three << 2) & (s.follows << 1)) | (due & (1 | (s.follows << 1)));
  // Sequences are letters when their lead is one of the whole leads, or
  // when the maps say so. A few leads are looked up one by one for less
  // than the masks of the whole leads and the rounds cost, after one round
  // for the first lead's byte, which most of them share (C3 in French, D7
  // in Hebrew); a lone lead is looked up at once.
  uint64_t odd_leads = leads;
  const int lead_count = popcount<S>(leads);
  if (lead_count > FEW_LEADS) {
    uint64_t whole = 0;
    for (const auto& r : maps.whole) whole |= S::in_range(v, r.first, r.last);
    odd_leads = looked_up<S>(v, p, leads & ~whole, maps, 2);
  } else if (lead_count > 1) {
    odd_leads = looked_up<S>(v, p, leads, maps, 1);
  }
  s.misfits = (s.follows ^ called) | beyond | misfit_leads(p, odd_leads, maps);
  const uint64_t fit = s.follows & ~s.misfits;  // continuation bytes of letters
  s.letter_starts = leads & ~s.misfits & (fit >> 1) & (~three | (fit >> 2));
  s.letter_ends = ((s.letter_starts & ~three) << 1) | ((s.letter_starts & three) << 2);
  s.due = (leads >> LAST_BIT) | ((three >> (LAST_BIT - 1)) & (s.follows >> LAST_BIT) & 1) | (three >> LAST_BIT) << 1;
  return s;
}

// The places a line may end at to be worth reading (bit e: its last
// character ends before the byte e): after a form of the last letter asked
// for (beyond ASCII, after one of the letter before it, when that is asked
// for too), or after anything but a letter the scan counts (`letter_ends`,
// their last bytes). Beyond ASCII, by the forms' last bytes: the walk tells
// the forms apart.
template <class S>
inline uint64_t may_end(const typename S::Bytes& v, const MarkRequest& q, uint64_t letter_ends) {
  const uint64_t others = ~letter_ends;
  if (q.last_form != 0) return ((S::eq(S::or_bits(v, q.fold), q.last_form) | others) << 1) | 1;
  uint64_t before = ~uint64_t{0};  // where the letter before the last may end
  if (q.before_last.count != 0) {
    before = others;
    for (int k = 0; k < q.before_last.count; ++k) before |= S::eq(v, q.before_last.last[k]);
  }
  uint64_t may = (others << 1) | 1;
  for (int length = 1; length <= 3; ++length)
    if ((q.last_wide.lengths >> length & 1) != 0)
      may |= ((form_ends<S>(v, q.last_wide, length) << 1) | 1) & ((before << (length + 1)) | bits_up_to(length));
  return may;
}

// The line feeds of a stretch with continuation bytes (`follows`) that may
// end a line whose count of characters lies in the window: its first line,
// begun before it, by its count; the others by their characters packed to
// a bit each, where the processor packs bits, else by their bytes.
template <class S>
inline uint64_t counted_ends(const MarkRequest& q, const Carry& c, const unsigned char* p, uint64_t nl,
                             uint64_t follows, uint64_t crlf, uint64_t cr_ends) {
  if (nl == 0) return 0;
  const int n = __builtin_ctzll(nl);
  const uint64_t first = nl & (~nl + 1);
  const auto chars = (p + n - c.open_start) - static_cast<std::ptrdiff_t>((cr_ends >> n) & 1) -
                     popcount<S>(follows & bits_up_to(n)) - c.open_follows;
  const uint64_t first_kept = chars >= q.window.min_len && chars <= q.window.max_len ? first : 0;
  if constexpr (S::has_pext) {
    const uint64_t letters = ~(follows | crlf);
    return (S::pdep(window_ends(q, S::pext(nl, letters), 0, 0), letters) & ~first) | first_kept;
  } else {  // bytes are at least as many as characters: only too few rule a line out
    const uint64_t fewest = q.shortest != 0 ? nl & ~feed_within(nl, c.prev_nl, q.shortest) : nl;
    return (fewest & ~first) | first_kept;
  }
}

// Whether a line that begins at `start` may begin as asked: with a form of
// the first letter, or with anything but a letter the scan counts.
inline bool may_begin_at(const MarkRequest& q, const unsigned char* start) {
  if (q.first_form != 0) {
    const auto folded = static_cast<unsigned char>(start[0] | q.fold);
    return folded == q.first_form || folded < 'a' || folded > 'z';
  }
  const unsigned char key = start[0] >= 0xC0 ? start[1] : start[0];
  if ((q.first_keys[key >> 6] >> (key & 63) & 1) != 0 && begins_with(*q.first_forms, start)) return true;
  return !counted_letter_at(q, start);
}

// Whether a line may begin as asked at `start`, a byte above 127 or a plain
// letter that may be a form of the first letter beyond ASCII: most such
// starts by a lead of two bytes and one look in the maps.
inline bool wide_may_begin_at(const MarkRequest& q, const uint64_t* two_byte, const unsigned char* start) {
  const unsigned char second = start[1];
  if (start[0] < 0xC0 || start[0] >= 0xE0 || (second & 0xC0) != 0x80) return may_begin_at(q, start);
  // A form of the first letter begins there, or no letter does.
  return ((q.first_keys[2] >> (second & 63) & 1) != 0 && begins_with(*q.first_forms, start)) ||
         (two_byte[start[0] & 0x1F] >> (second & 63) & 1) == 0;
}

// The starts that may not be ruled out by their first bytes alone, beyond
// ASCII: those at bytes above 127, and at plain letters where some form of
// the first letter is one.
inline uint64_t unsure_starts(const MarkRequest& q, uint64_t starts, uint64_t plain, uint64_t high) {
  return starts & (high | ((q.first_wide.lengths & 2) != 0 ? plain : 0));
}

// Whether a line may begin as asked at one of `starts`, beyond ASCII: at
// anything but a plain letter, or at a plain letter that is a form of the
// first letter asked for, or at a byte above 127 that begins a form of it
// or no letter the scan counts. Those are told one by one: a line begins
// at a few of a stretch's bytes, and their masks would cost more.
template <class S>
inline bool some_may_begin(const typename S::Bytes& v, const unsigned char* p, const MarkRequest& q,
                           const uint64_t* two_byte, uint64_t starts, uint64_t plain) {
  const uint64_t high = S::top_bits(v);
  if ((starts & ~(plain | high)) != 0) return true;
  for (uint64_t unsure = unsure_starts(q, starts, plain, high); unsure != 0; unsure &= unsure - 1)
    if (wide_may_begin_at(q, two_byte, p + __builtin_ctzll(unsure))) return true;
  return false;
}

// Those of `starts` at which a line may begin with the plain first letter
// asked for: at a form of it, or at anything but a plain letter.
template <class S>
inline uint64_t plain_starts_as_asked(const typename S::Bytes& v, const MarkRequest& q, uint64_t starts,
                                      uint64_t plain) {
  return starts & (S::eq(S::or_bits(v, q.fold), q.first_form) | ~plain);
}

// Those of `starts` at which a line may begin as asked.
template <class S>
inline uint64_t starts_as_asked(const typename S::Bytes& v, const unsigned char* p, const MarkRequest& q,
                                const uint64_t* two_byte, uint64_t starts, uint64_t plain, uint64_t high) {
  // A plain letter asked for may be what a letter beyond ASCII folds to.
  if (q.first_form != 0) return plain_starts_as_asked<S>(v, q, starts, plain);
  uint64_t may = starts & ~(plain | high);
  for (uint64_t unsure = unsure_starts(q, starts, plain, high); unsure != 0; unsure &= unsure - 1)
    if (wide_may_begin_at(q, two_byte, p + __builtin_ctzll(unsure))) may |= unsure & (~unsure + 1);
  return may;
}

// Whether a line may begin as asked at one of `starts` of the stretch v,
// whose plain letters are `plain`.
template <class S>
inline bool may_begin_in(const typename S::Bytes& v, const unsigned char* p, const MarkRequest& q,
                         const uint64_t* two_byte, uint64_t starts, uint64_t plain) {
  if (q.first_form != 0) return plain_starts_as_asked<S>(v, q, starts, plain) != 0;
  return some_may_begin<S>(v, p, q, two_byte, starts, plain);
}

// Where the forms of the first letter asked for begin in the stretch v.
template <class S>
inline uint64_t first_forms(const typename S::Bytes& v, const MarkRequest& q) {
  if (q.first_form != 0) return S::eq(S::or_bits(v, q.fold), q.first_form);
  uint64_t forms = 0;  // by their last bytes, where the walk tells them apart
  for (int length = 1; length <= 3; ++length)
    if ((q.first_wide.lengths >> length & 1) != 0)
      forms |= (form_ends<S>(v, q.first_wide, length) >> (length - 1)) | ~(~uint64_t{0} >> (length - 1));
  return forms;
}

// The line feeds of lines that may end as asked (by may_end()), where lines
// end before their carriage returns when the tables trim them.
inline uint64_t ends_as_asked(const MarkRequest& q, uint64_t may, uint64_t cr_ends) {
  return q.cr_trimmed ? (may & ~cr_ends) | (((may << 1) | 1) & cr_ends) : may;
}

// Writes the lines that the line feeds `ends` of the stretch at p end, from
// its masks: its line feeds, continuation bytes, line feeds after carriage
// returns, the one that ends a long line, and at its line feeds what the
// lines hold (`Counted`: some bytes may be continuation bytes).
template <class S, bool Counted>
[[gnu::always_inline]] inline Line* mark_lines(Line* out, const unsigned char* p, const Carry& c, uint64_t ends,
                                               uint64_t nl, uint64_t follows, uint64_t cr_ends, uint64_t long_end,
                                               uint64_t other, uint64_t wide, uint64_t upper) {
  const uint64_t held = other | wide | upper | cr_ends | long_end;  // most stretches hold none of these
  for (; ends != 0; ends &= ends - 1) {
    const int n = __builtin_ctzll(ends);
    const uint64_t before = nl & ((uint64_t{1} << n) - 1);
    const int from = before != 0 ? STRETCH - __builtin_clzll(before) : 0;
    const unsigned char* start = before != 0 ? p + from : c.open_start;
    const auto length = static_cast<std::uint32_t>(p + n - start);
    const int cr = static_cast<int>((cr_ends >> n) & 1);
    int chars = static_cast<int>(length) - cr;
    if (Counted && (follows | static_cast<uint64_t>(c.open_follows)) != 0)
      chars -= popcount<S>(follows & bits_up_to(n) & ~bits_up_to(from - 1)) + (before != 0 ? 0 : c.open_follows);
    const auto holds = static_cast<std::uint16_t>(
        held == 0 ? 0
                  : ((other >> n) & 1) * HOLDS_OTHER | ((wide >> n) & 1) * HOLDS_WIDE |
                        ((upper >> n) & 1) * HOLDS_UPPER | cr * HOLDS_CR | ((long_end >> n) & 1) * HOLDS_LONG);
    *out++ = Line{start, length, static_cast<std::int16_t>(chars), holds};
  }
  return out;
}

// Whether the open line holds plain letters alone: the next stretch may
// take the loop of plain stretches.
inline bool open_plain(const Carry& c) { return !c.other && !c.wide && c.due == 0 && c.open_follows == 0 && !c.lazy; }

// The loop over the stretches in which no line may begin as asked, after an
// open line that may not either: only their line feeds and the bytes lines
// begin with are looked at. Stops before one where a line may, one where a
// line of 64 bytes or more ends, and the last, which may hold less than 64
// bytes of whole lines. What the open line holds is not known after: it
// does not count, since the line is not worth reading, unless too long.
template <class S, bool Wide>
[[gnu::noinline]] const unsigned char* pass_unwanted(const MarkRequest& request, const LetterMaps& maps,
                                                     const unsigned char* p, const unsigned char* limit, Carry& c) {
  const MarkRequest& q = request;
  const unsigned char fold = q.fold, form = q.first_form;  // a plain first letter: a to z are plain
  if (limit - p < STRETCH) return p;
  uint64_t prev_nl = c.prev_nl;
  // The last stretch with line feeds, and its line feeds: where the open
  // line begins is made from them once, after the loop.
  const unsigned char* fed = nullptr;
  uint64_t feeds = 0;
  const unsigned char* const from = p;
  for (const unsigned char* const last = limit - STRETCH; p <= last; p += STRETCH) {
    const typename S::Bytes v = S::load(p);
    const uint64_t nl = S::eq(v, '\n');
    const uint64_t starts = (nl << 1) | (prev_nl >> LAST_BIT);
    if constexpr (Wide) {
      if (long_ends(nl, prev_nl) != 0) break;
      const uint64_t plain = q.lower ? S::in_range(S::or_bits(v, fold), 'a', 'z') : 0;
      if (some_may_begin<S>(v, p, q, maps.two_byte, starts, plain)) break;
    } else {  // the same as may_begin_in(), by one mask
      const uint64_t may = starts & ~S::in_range_but(S::or_bits(v, fold), 'a', 'z', form);
      if ((may | long_ends(nl, prev_nl)) != 0) break;
    }
    fed = nl != 0 ? p : fed;
    feeds = nl != 0 ? nl : feeds;
    prev_nl = nl;
  }
  if (p != from) c = Carry{fed != nullptr ? fed + STRETCH - __builtin_clzll(feeds) : c.open_start, prev_nl};
  return p;
}

// The loop over stretches of plain letters, line feeds and carriage returns
// before line feeds, after an open line of such: their lines hold nothing
// else, and their counts are their lengths. Stops before a stretch that
// holds anything else, and before the last, which may hold less than 64
// bytes of whole lines.
template <class S, bool First, bool Last>
[[gnu::noinline]] const unsigned char* mark_plain(const MarkRequest& request, const unsigned char* p,
                                                  const unsigned char* limit, Carry& carry, Line*& marks,
                                                  const Line* full) {
  const MarkRequest q = request;  // in locals: the compiler would read it again after every write
  Carry c = carry;
  Line* m = marks;
  if (limit - p < STRETCH) return p;
  for (const unsigned char* const last = limit - STRETCH; p <= last; p += STRETCH) {
    const typename S::Bytes v = S::load(p);
    const uint64_t nl = S::eq(v, '\n');
    const uint64_t plain = S::in_range(S::or_bits(v, q.fold), 'a', 'z');
    uint64_t crlf = 0;
    if ((plain | nl) != ~uint64_t{0}) {
      crlf = crlf_of<S>(v, p, nl);
      if ((plain | nl | crlf) != ~uint64_t{0}) break;
    }
    const uint64_t long_end = long_ends(nl, c.prev_nl);
    uint64_t begins = ~uint64_t{0};  // the line feeds of lines that may begin as asked
    if constexpr (First)
      begins = lines_holding(((nl << 1) | (c.prev_nl >> LAST_BIT)) & (first_forms<S>(v, q) | ~plain), nl, c.begins);
    const uint64_t cr_ends = (crlf << 1) | uint64_t{c.cr_before};
    uint64_t ends = window_ends(q, nl, c.prev_nl, cr_ends) & begins;
    if constexpr (Last) ends &= ends_as_asked(q, may_end<S>(v, q, plain), cr_ends);
    uint64_t line_upper = 0;
    if (q.capitals) {
      const uint64_t upper = plain & ~S::has_bits(v, 0x20);
      if ((upper | c.upper) != 0) line_upper = lines_holding(upper, nl, c.upper);
    }
    ends |= long_end;
    bool stop = false;  // out of room
    if (ends != 0) {
      m = mark_lines<S, false>(m, p, c, ends, nl, 0, cr_ends, long_end, 0, 0, line_upper);
      stop = m >= full;
    }
    if (nl != 0) c.open_start = p + STRETCH - __builtin_clzll(nl);
    c.prev_nl = nl;
    c.cr_before = (crlf >> LAST_BIT) != 0;
    // Or the stretches after may be passed over.
    if (stop || (First && !c.begins)) {
      p += STRETCH;
      break;
    }
  }
  carry = c;
  marks = m;
  return p;
}

// What the open line holds, made again from the stretches before p that it
// lies in, which the loop passed over unlooked at.
template <class S>
[[gnu::noinline]] void catch_up(const MarkRequest& q, const LetterMaps& maps, Carry& c, const unsigned char* p) {
  c.other = c.wide = c.upper = false;
  c.open_follows = 0;
  c.due = 0;  // no sequence begun before the line's stretch reaches the line
  for (const unsigned char* b = p - STRETCH * ((p - c.open_start + LAST_BIT) / STRETCH); b < p; b += STRETCH) {
    const typename S::Bytes v = S::load(b);
    const uint64_t open = b >= c.open_start ? ~uint64_t{0} : ~bits_up_to(static_cast<int>(c.open_start - b) - 1);
    const uint64_t plain = q.lower ? S::in_range(S::or_bits(v, q.fold), 'a', 'z') : 0;
    const uint64_t high = S::top_bits(v);
    const Sequences s = sequences_of<S>(v, b, high & open, c.due, maps);  // the sequences of the line alone
    const uint64_t crlf = crlf_of<S>(v, b, S::eq(v, '\n'));
    c.other = c.other || ((~(plain | high | crlf) | s.misfits) & open) != 0;
    c.wide = c.wide || (high & open) != 0;
    c.upper = c.upper || (q.capitals && (plain & ~S::has_bits(v, 0x20) & open) != 0);
    c.open_follows += popcount<S>(s.follows & open);
    c.due = s.due;
  }
}

// The loop over the stretches in which no line ends that may begin and end
// as asked, after an open line that may begin so (`First`: a first letter
// is asked for too): their line feeds, and the letters their lines begin
// and end with one by one. Stops before one where such a line or a line of
// 64 bytes or more ends, before one after an open line that may not begin
// as asked, and before the last, which may hold less than 64 bytes of
// whole lines. What the open line holds is looked at again when it counts.
template <class S, bool First>
[[gnu::noinline]] const unsigned char* pass_unended(const MarkRequest& q, const unsigned char* p,
                                                    const unsigned char* limit, Carry& c) {
  uint64_t prev_nl = c.prev_nl;
  const unsigned char* open_start = c.open_start;
  bool begins = c.begins;
  const unsigned char* const from = p;
  for (; limit - p >= STRETCH && (!First || begins); p += STRETCH) {
    const uint64_t nl = S::eq(S::load(p), '\n');
    if (long_ends(nl, prev_nl) != 0) break;
    const unsigned char* start = open_start;
    bool start_begins = begins;  // whether the line from `start` may begin as asked
    bool asked = false;
    for (uint64_t f = nl; f != 0 && !asked; f &= f - 1) {
      const unsigned char* end = p + __builtin_ctzll(f);
      if (!First || start_begins) {
        if (end > start && end[-1] == '\r') end -= q.cr_trimmed ? 1 : 0;
        asked = q.last_form != 0 ? (end > start && may_end_with(q, end[-1])) : !end_ruled_out(q, start, end);
      }
      start = p + __builtin_ctzll(f) + 1;
      start_begins = !First || may_begin_at(q, start);
    }
    if (asked) break;
    if (nl != 0) {
      open_start = start;
      begins = start == p + STRETCH || start_begins;
    }
    prev_nl = nl;
  }
  if (p != from) {
    c.open_start = open_start;
    c.prev_nl = prev_nl;
    c.begins = begins;
    c.cr_before = p[-1] == '\r' && p[0] == '\n';
    c.lazy = true;
  }
  return p;
}

// Whether the stretch v at p, after an open line that may not begin as
// asked, is passed over as pass_unwanted() passes one, and if so the carry
// after it.
template <class S>
[[gnu::always_inline]] inline bool passed_over(const typename S::Bytes& v, const unsigned char* p,
                                               const unsigned char* limit, const MarkRequest& q,
                                               const uint64_t* two_byte, uint64_t nl, uint64_t plain, Carry& c) {
  if (limit - p < STRETCH || long_ends(nl, c.prev_nl) != 0 ||
      may_begin_in<S>(v, p, q, two_byte, (nl << 1) | (c.prev_nl >> LAST_BIT), plain))
    return false;
  c = Carry{nl != 0 ? p + STRETCH - __builtin_clzll(nl) : c.open_start, nl};
  return true;
}

// The bytes of the lines that begin at `starts` of a stretch whose line
// feeds are `nl`, each up to its line feed, and of its first line, begun
// before it, when `first`.
inline uint64_t bytes_of_lines(uint64_t starts, uint64_t nl, bool first) {
  bool none = false;  // the lines that end in the stretch hold their starts
  const uint64_t open = first ? (nl != 0 ? bits_up_to(__builtin_ctzll(nl)) : ~uint64_t{0}) : 0;
  // Each line adds its line feed's next bit less its start's: its bits.
  return ((lines_holding(starts, nl, none) << 1) - starts) | open;
}

// What the line open after the stretch at p holds, from its line feeds,
// sequences and carriage returns before line feeds.
template <class S>
[[gnu::always_inline]] inline void carry_open_line(Carry& c, const unsigned char* p, uint64_t nl, const Sequences& s,
                                                   uint64_t crlf) {
  if (nl != 0) {
    const int from = STRETCH - __builtin_clzll(nl);
    c.open_start = p + from;
    c.open_follows = s.follows != 0 ? popcount<S>(s.follows & ~bits_up_to(from - 1)) : 0;
  } else if (s.follows != 0) {
    c.open_follows += popcount<S>(s.follows);
  }
  c.prev_nl = nl;
  c.due = s.due;
  c.cr_before = (crlf >> LAST_BIT) != 0;
}

// Where few stretches can be passed over by the ends of their lines, the
// tries grow rarer, doubling up to one in this many stretches (Korean
// *하다 17.84 instructions a byte up to 16, 17.64 up to 64, 17.63 up to
// 256; Bulgarian *те 14.69, 14.54, 14.51).
constexpr int END_BACKOFF_MOST = 64;
constexpr int STRETCH_ROOM = 1 << 20;  // more stretches than a block holds

// How many stretches of plain letters in a row, after an open line of
// them, the loop of any stretches takes before it hands the next to the
// loop of plain ones: French ??t?? 6.57 instructions a byte at 1, 5.59 at
// 2, 5.49 at 3, 5.45 at 4 (the loop of plain stretches is left again at
// the next accent).
constexpr int PLAIN_BEFORE = 3;
// How many stretches in a row the loop of any stretches passes over by the
// first letter, before it leaves the rest to pass_unwanted() (instructions
// a byte at 1, 2, 4: mixed п??а 6.67, 6.66, 6.66; French f?te 1.30, 1.32,
// 1.31; 7.05 and 1.34 when it passed over none).
constexpr int PASSED_HERE = 1;
// The loop over any stretches, until one of plain letters after an open
// line of them (see mark_plain): for each, its masks, the lines that may be
// worth reading among those it ends, and what the line open after it holds.
template <class S, bool First, bool Last>
[[gnu::noinline]] const unsigned char* mark_any(const MarkRequest& request, const LetterMaps& letter_maps,
                                                const unsigned char* p, const unsigned char* limit, Carry& carry,
                                                Line*& marks, const Line* full, int most) {
  // The request is read where it is used: many calls take a stretch or two,
  // and a copy cost more (mixed п??а 6.27 instructions a byte, 6.57 with a
  // copy). The maps' whole leads, read at every stretch, are kept in locals.
  const MarkRequest& q = request;
  const LetterMaps maps = letter_maps;
  Carry c = carry;
  Line* m = marks;
  if (c.lazy) catch_up<S>(q, maps, c, p);
  c.lazy = false;
  int plain_run = 0;  // stretches of plain letters in a row before this one
  int passed = 0;     // stretches passed over in a row before this one
  for (; p < limit && m < full && most > 0; p += STRETCH, --most) {
    // Only whole lines count; past the limit lie a line's first bytes or padding.
    const uint64_t whole = limit - p < STRETCH ? bits_up_to(static_cast<int>(limit - p) - 1) : ~uint64_t{0};
    const typename S::Bytes v = S::load(p);
    const uint64_t nl = S::eq(v, '\n') & whole;
    const uint64_t plain = q.lower ? S::in_range(S::or_bits(v, q.fold), 'a', 'z') : 0;
    if constexpr (First) {
      // A stretch in which no line may begin as asked, after an open line
      // that may not either, is passed over here as pass_unwanted() does;
      // a run of them is left to it.
      if (!c.begins) {
        if (passed >= PASSED_HERE) break;
        if (passed_over<S>(v, p, limit, q, maps.two_byte, nl, plain, c)) {
          ++passed;
          continue;
        }
      }
      passed = 0;
    }
    if ((plain | nl) != ~uint64_t{0} || !open_plain(c) || limit - p < STRETCH)
      plain_run = 0;
    else if (++plain_run >= PLAIN_BEFORE)
      break;
    const uint64_t long_end = long_ends(nl, c.prev_nl);
    const uint64_t starts = (nl << 1) | (c.prev_nl >> LAST_BIT);
    Sequences s;
    const uint64_t high = S::top_bits(v);
    // With a first letter asked for, only the lines that may begin with it
    // are worth a decision, and the sequences of their bytes alone are
    // looked at (a line too long is one whatever it holds: its count is
    // made again, its bytes read by the rules).
    uint64_t asked = 0, looked = ~uint64_t{0};
    if constexpr (First) {
      asked = starts_as_asked<S>(v, p, q, maps.two_byte, starts, plain, high);
      looked = bytes_of_lines(asked, nl, c.begins || long_end != 0);
    }
    uint64_t other = ~(plain | nl | high), crlf = 0;
    if (other != 0) {
      crlf = crlf_of<S>(v, p, nl);
      other &= ~crlf;
    }
    if ((high | c.due) != 0) s = sequences_of<S>(v, p, high & looked, c.due, maps);
    other |= s.misfits;
    const uint64_t cr_ends = (crlf << 1) | uint64_t{c.cr_before};
    const uint64_t line_other = (other | c.other) != 0 ? lines_holding(other, nl, c.other) : 0;
    const uint64_t line_wide = (high | c.wide) != 0 ? lines_holding(high, nl, c.wide) : 0;
    const uint64_t upper = q.capitals ? plain & ~S::has_bits(v, 0x20) : 0;
    const uint64_t line_upper = (upper | c.upper) != 0 ? lines_holding(upper, nl, c.upper) : 0;
    uint64_t ends = (s.follows | static_cast<uint64_t>(c.open_follows)) == 0
                        ? window_ends(q, nl, c.prev_nl, cr_ends)
                        : counted_ends<S>(q, c, p, nl, s.follows, crlf, cr_ends);
    ends = (ends & ~line_other) | line_other;
    if constexpr (First) ends &= lines_holding(asked, nl, c.begins);
    if constexpr (Last)
      ends &= ends_as_asked(q, may_end<S>(v, q, q.last_form != 0 ? plain : plain | s.letter_ends), cr_ends);
    ends |= long_end;
    m = mark_lines<S, true>(m, p, c, ends, nl, s.follows, cr_ends, long_end, line_other, line_wide, line_upper);
    carry_open_line<S>(c, p, nl, s, crlf);
  }
  carry = c;
  marks = m;
  return p;
}

inline LetterMaps letter_maps_of(int set) {
  LetterMaps maps{wordgames::utf8_letters::two_byte[set],
                  wordgames::utf8_letters::three_byte[set],
                  {},
                  wordgames::utf8_letters::two_byte_exceptions[set],
                  wordgames::utf8_letters::three_byte_exceptions[set]};
  for (int i = 0; i < wordgames::utf8_letters::WHOLE_LEAD_RANGES; ++i)
    maps.whole[i] = wordgames::utf8_letters::whole_leads[set][i];
  return maps;
}

// The kernel for the letters a request asks for: the two loops in turn.
template <class S, bool First, bool Last>
const unsigned char* mark_shaped(const MarkRequest& q, const unsigned char* p, const unsigned char* limit, Carry& carry,
                                 Line* marks, int room, int& count) {
  const LetterMaps maps = letter_maps_of(q.wide_letters);
  Line* m = marks;
  const Line* const full = marks + room - STRETCH;
  // Stretches until the next try of the pass by the ends of lines, and
  // after a try that passed none.
  int end_wait = 0, end_backoff = 1;
  // That pass, for a plain last letter, costs more than it saves but after
  // a first letter's (English *ing 3.89 instructions a byte with it, 3.50
  // without; French f?te 1.20 with it, 1.45 without).
  const bool end_pass = Last && (First || q.last_form == 0);
  bool plain_next = true;  // the loop of plain stretches may take the next
  while (p < limit && m < full) {
    if (First && !carry.begins) {
      p = q.first_form != 0 ? pass_unwanted<S, false>(q, maps, p, limit, carry)
                            : pass_unwanted<S, true>(q, maps, p, limit, carry);
    } else if (end_pass && end_wait <= 0) {
      const unsigned char* const tried = p;
      p = pass_unended<S, First>(q, p, limit, carry);
      end_backoff = p != tried ? 1 : end_backoff < END_BACKOFF_MOST ? 2 * end_backoff : END_BACKOFF_MOST;
      end_wait = p != tried ? 1 : end_backoff;
    }
    // Each loop stops before a stretch the other takes: the loop of any
    // stretches before plain ones, where it does not stop for a pass.
    const unsigned char* const at = p;
    if (plain_next && q.lower && open_plain(carry)) p = mark_plain<S, First, Last>(q, p, limit, carry, m, full);
    if (p == at) {
      const int most = !end_pass ? STRETCH_ROOM : end_wait > 1 ? end_wait : 1;
      p = mark_any<S, First, Last>(q, maps, p, limit, carry, m, full, most);
      const int marked = static_cast<int>((p - at) / STRETCH);
      end_wait -= marked;
      plain_next = marked < most && p < limit && m < full && !(First && !carry.begins);
    }
  }
  count = static_cast<int>(m - marks);
  return p;
}

// The kernel (see MarkKernel), chosen by the letters asked for.
template <class S>
const unsigned char* mark_stretches(const MarkRequest& q, const unsigned char* p, const unsigned char* limit,
                                    Carry& carry, Line* marks, int room, int& count) {
  const bool first = q.first_form != 0 || q.first_wide.count != 0;
  const bool last = q.last_form != 0 || q.last_wide.count != 0;
  auto* kernel = first ? (last ? mark_shaped<S, true, true> : mark_shaped<S, true, false>)
                       : (last ? mark_shaped<S, false, true> : mark_shaped<S, false, false>);
  return kernel(q, p, limit, carry, marks, room, count);
}
// NOLINTEND(misc-definitions-in-headers)
