// The scan of stretches, for one kind of processor: included, inside its
// namespace, by each of line_scan_sse2.cpp, line_scan_avx2.cpp and
// line_scan_bytes.cpp after its classify<Last, Upper>() and skim().
// NOLINTBEGIN(misc-definitions-in-headers)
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

// The line feeds of `nl` that end lines of 64 bytes or more: lines that may
// be too long, which no window or letter rules out, since a line too long is
// an error whatever it holds. Only the first line feed of a stretch can end
// one: every later one has a line feed less than 64 bytes before it.
inline uint64_t long_ends(uint64_t nl, int last_before) {
  uint64_t first = nl & (~nl + 1);
  return last_before < 0 ? first : first & ~((uint64_t{2} << last_before) - 1);
}

// The line feeds of `nl` that may end a line whose length in bytes (a
// carriage return before its line feed may make it one longer) lies in the
// window; lines of 64 bytes and more are kept: they may be too long.
inline uint64_t window_ends(const LengthWindow& w, uint64_t nl, uint64_t crlf, bool cr_before, int last_before) {
  uint64_t ends = nl;
  if (w.min_len > 1) {
    int shortest = w.min_len < 64 ? w.min_len : 64;
    ends &= ~feed_within(nl, last_before, shortest);
  }
  if (w.max_len < 63) {
    int longest = w.max_len + 1 > 1 ? w.max_len + 1 : 1;
    ends &= feed_within(nl, last_before, longest) | long_ends(nl, last_before) | (crlf << 1) | uint64_t{cr_before};
  }
  return ends;
}

// The bits of the line feeds that may end a line with the last letter
// wanted, when one is: a line feed after a form of it or after a byte that
// is no plain letter (which the rules decide), one at the stretch's first
// byte, and one that may end a line too long.
inline uint64_t last_letter_ends(const ScanSettings& scan, const Masks& m, int last_before) {
  if (!scan.last.on) return ~uint64_t{0};
  return (((m.last | ~m.plain) << 1) | 1) | long_ends(m.nl, last_before);
}

// The line feeds of a stretch of plain letters that may end a line worth
// reading: its length in bytes within the window (a carriage return before
// its line feed may make it one longer), its last byte a form of the last
// letter. Lines of 64 bytes and more are kept: they may be too long.
inline uint64_t plain_ends(const ScanSettings& scan, const Masks& m, uint64_t crlf, bool cr_before, int last_before) {
  return window_ends(scan.window, m.nl, crlf, cr_before, last_before) & last_letter_ends(scan, m, last_before);
}

#ifdef __BMI2__
// The line feeds of a stretch of letters, some of them of two bytes, that
// may end a line worth reading, by the lines' counts of characters: the
// window is applied to the line feeds' mask packed to a bit a character
// (the second byte of a two-byte letter and a carriage return before a line
// feed take no bit), then the ends are put back in place. The first line
// feed is always kept: its line began before the stretch.
inline uint64_t mixed_ends(const ScanSettings& scan, const Masks& m, uint64_t crlf, uint64_t pairs, int last_before) {
  const uint64_t chars = ~(pairs | crlf);
  const uint64_t packed = _pext_u64(m.nl, chars);
  const LengthWindow& w = scan.window;
  // One length L: a line feed with another L + 1 characters back (one
  // between makes the line shorter, which its count then tells).
  uint64_t kept = w.min_len == w.max_len && w.max_len >= 1 && w.max_len <= 62 ? packed & (packed << (w.max_len + 1))
                                                                              : window_ends(w, packed, 0, false, -1);
  uint64_t ends = _pdep_u64(kept, chars);
  ends |= m.nl & (~m.nl + 1);
  return ends & last_letter_ends(scan, m, last_before);
}
#endif

// Whether the byte is a plain letter that cannot begin or end a wanted word.
inline bool excluded(const LetterForms& forms, const PlainLetters& letters, unsigned char c) {
  if (!forms.on) return false;
  unsigned char lowered = static_cast<unsigned char>(c | (letters.upper ? 0x20 : 0));
  bool plain = letters.lower && lowered >= 'a' && lowered <= 'z';
  return plain && c != forms.forms[0] && c != forms.forms[1];
}

// Bits set in x: one instruction where the processor has it, else without
// a call into the compiler's library; most masks it counts are 0.
inline int popcount(uint64_t x) {
#ifdef __POPCNT__
  return __builtin_popcountll(x);
#endif
  if (x == 0) return 0;
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// The lines worth reading that end in a stretch of plain letters, whose
// open line (begun before it) holds plain letters only too.
template <bool Last, bool Upper>
inline void collect_plain(ScanState& st, const unsigned char* b, const Masks& m, uint64_t crlf) {
  const ScanSettings& scan = *st.scan;
  uint64_t ends;
  const LengthWindow& w = scan.window;
  if (w.min_len == w.max_len && w.max_len >= 1 && w.max_len <= 61) {
    // One length L: a line feed with the one before L + 1 bytes back (L + 2
    // with a carriage return before it); any line feed between makes the
    // line shorter, which its count then tells. Lines of 64 bytes and more
    // are kept: they may be too long.
    auto feeds_back = [&](int k) { return (m.nl << k) | (st.prev_nl >> (64 - k)); };
    uint64_t cr_before_feed = (crlf << 1) | uint64_t{st.cr_before};
    ends = m.nl & (feeds_back(w.max_len + 1) | (cr_before_feed & feeds_back(w.max_len + 2)) |
                   long_ends(m.nl, st.last_feed_before));
    ends &= last_letter_ends(scan, m, st.last_feed_before);
  } else {
    ends = plain_ends(scan, m, crlf, st.cr_before, st.last_feed_before);
  }
  while (ends != 0) {
    int n = __builtin_ctzll(ends);
    ends &= ends - 1;
    uint64_t before = (uint64_t{1} << n) - 1;
    uint64_t feeds_before = m.nl & before;
    const unsigned char* start = feeds_before != 0 ? b + 64 - __builtin_clzll(feeds_before) : st.line_start;
    const unsigned char* end = b + n;
    bool cr = n == 0 ? st.cr_before : ((crlf >> (n - 1)) & 1) != 0;
    std::ptrdiff_t chars = (end - start) - (cr ? 1 : 0);
    // A carriage return that ends the list counts: the rules decide a line
    // it may make too long.
    const bool fits = chars + (cr ? 1 : 0) <= MAX_LINE_CHARS;
    if (fits) {
      // Lines too long are read whatever they hold: the rules report them.
      if (chars == 0 || chars < scan.window.min_len || chars > scan.window.max_len) continue;
      if (scan.first.on && excluded(scan.first, scan.letters, start[0])) continue;
      if (scan.last.on && excluded(scan.last, scan.letters, end[cr ? -2 : -1])) continue;
    }
    if (st.sink != nullptr && st.found == 0 && fits) {
      // Nothing waits before it: the word goes out at once.
      st.sink->line(reinterpret_cast<const char*>(start), static_cast<std::size_t>(chars));
      continue;
    }
    bool upper = false;
    if (m.upper != 0 || st.open_upper) {
      uint64_t range =
          feeds_before != 0 ? before & ~((uint64_t{2} << (63 - __builtin_clzll(feeds_before))) - 1) : before;
      upper = (m.upper & range) != 0 || (feeds_before == 0 && st.open_upper);
    }
    st.found_lines[st.found++] =
        Line{start, end, fits ? LineKind::plain : LineKind::other, upper, static_cast<int>(chars)};
  }
}

template <bool Last, bool Upper>
bool scan_stretches(ScanState& st) {
  st.found = st.taken = 0;
  const ScanSettings& scan = *st.scan;
  const Forms forms = forms_of(scan);
  // Many stretches a call: until the room for their lines runs short, or,
  // when words go out at once, until one must wait for the reader.
  const int room = st.sink != nullptr ? 0 : ScanState::FOUND_ROOM - 64;
  while (st.found <= room) {
    const unsigned char* b = st.base;
    if (b >= st.limit) return st.found != 0;
    st.base += 64;
    if (scan.first.on && !st.open_wanted) {
      // Words must begin with a letter: a stretch in which no line begins
      // with it (or with anything but a plain letter) is passed over.
      Skim k = skim(b, forms);
      if (st.limit - b < 64) k.nl &= bits_up_to(static_cast<int>(st.limit - b) - 1);
      uint64_t begins = (k.nl << 1) | uint64_t{st.last_feed_before == 63};
      // An open line that ends here after more than 98 bytes may be too
      // long, and is read whatever it begins with.
      if ((begins & k.may_begin) == 0 && !(b - st.line_start > MAX_LINE_CHARS - 64 && k.nl != 0 &&
                                           b + __builtin_ctzll(k.nl) - st.line_start > MAX_LINE_CHARS)) {
        if (k.nl != 0) {
          st.last_feed_before = 63 - __builtin_clzll(k.nl);
          st.line_start = b + st.last_feed_before + 1;
        } else {
          st.last_feed_before = -1;
        }
        // What the open line holds is not known: it is not worth reading
        // anyway, unless it begins with the next stretch.
        st.open_dirty = st.open_other = st.line_start != b + 64;
        st.open_latin = st.open_upper = false;
        st.open_pairs = 0;
        st.lead_before = st.cr_before = false;
        st.prev_nl = k.nl;
        continue;
      }
    }
    Masks m = classify<Last, Upper>(b, forms);
    // Only whole lines count; past st.limit lie a line's first bytes or padding.
    if (st.limit - b < 64) m.nl &= bits_up_to(static_cast<int>(st.limit - b) - 1);
    const bool next_feed = b[64] == '\n';
    const uint64_t crlf = m.cr & ((m.nl >> 1) | (uint64_t{next_feed} << 63));
    const uint64_t not_plain = ~(m.plain | m.nl | crlf);
    if (not_plain == 0 && !st.open_dirty) {
      // Plain letters only: the lines' lengths are their counts.
      collect_plain<Last, Upper>(st, b, m, crlf);
      if (m.nl != 0) {
        int from = 64 - __builtin_clzll(m.nl);
        st.line_start = b + from;
        st.open_upper = from < 64 && (m.upper >> from) != 0;
        st.last_feed_before = from - 1;
      } else {
        st.open_upper = st.open_upper || m.upper != 0;
        st.last_feed_before = -1;
      }
      st.lead_before = false;
      st.cr_before = (crlf >> 63) != 0;
      st.prev_nl = m.nl;
      if (scan.first.on && (m.nl != 0 || st.line_start == b))
        st.open_wanted = st.line_start >= b + 64 || !excluded(scan.first, scan.letters, *st.line_start);
      continue;
    }
    const uint64_t latin = m.lead | m.follow;
    const uint64_t other = not_plain & ~latin;
    const uint64_t pairs = m.follow & ((m.lead << 1) | uint64_t{st.lead_before});
    // The lines that end in this stretch, in order: the first may have
    // begun before it.
    uint64_t feeds = m.nl;
#ifdef __BMI2__
    if (other == 0) feeds = mixed_ends(scan, m, crlf, pairs, st.last_feed_before);
#endif
    const unsigned char* start = st.line_start;
    uint64_t taken = 0;  // the bits of the lines before the current one
    // Bit n set where a carriage return stands right before the line feed n.
    const uint64_t cr_ends = (crlf << 1) | uint64_t{st.cr_before};
    const int min_len = scan.window.min_len, max_len = scan.window.max_len;
    Line* found = st.found_lines + st.found;
    // The line open before the stretch ends at its first line feed: what it
    // held there counts for that line alone.
    bool open_other = st.open_other, open_latin = st.open_latin, open_upper = st.open_upper;
    int open_pairs = st.open_pairs;
    while (feeds != 0) {
      int n = __builtin_ctzll(feeds);
      feeds &= feeds - 1;
      uint64_t through = n == 63 ? ~uint64_t{0} : (uint64_t{2} << n) - 1;  // bits up to the line feed
      uint64_t feeds_before = m.nl & (through >> 1);
      if (feeds_before != 0) {
        // The line begins after the line feed before it.
        int from = 64 - __builtin_clzll(feeds_before);
        start = b + from;
        taken = (uint64_t{1} << from) - 1;  // from is 63 at most
        open_other = open_latin = open_upper = false;
        open_pairs = 0;
      }
      uint64_t range = through & ~taken;  // the line's bits and its line feed
      const unsigned char* end = b + n;
      const unsigned char* line_start = start;
      bool this_other = open_other, this_latin = open_latin, this_upper = open_upper;
      int this_pairs = open_pairs;
      if ((other & range) != 0 || this_other) {
        *found++ = Line{line_start, end, LineKind::other, false, 0};
        continue;
      }
      bool cr = ((cr_ends >> n) & 1) != 0;
      std::ptrdiff_t chars = (end - line_start) - (cr ? 1 : 0);
      bool has_latin = (latin & range) != 0 || this_latin;
      if (has_latin) chars -= popcount(pairs & range) + this_pairs;
      if (chars == 0) continue;  // an empty line holds no word
      LineKind kind = has_latin ? LineKind::latin : LineKind::plain;
      if (chars + (cr ? 1 : 0) <= MAX_LINE_CHARS) {  // as in collect_plain()
        // The count is the word's count: lines out of the window pass.
        if (chars < min_len || chars > max_len) continue;
        if (excluded(scan.first, scan.letters, line_start[0])) continue;
        if (excluded(scan.last, scan.letters, end[cr ? -2 : -1])) continue;
      } else {
        kind = LineKind::other;  // may be too long: the rules decide
      }
      bool upper = (m.upper & range) != 0 || this_upper;
      *found++ = Line{line_start, end, kind, upper, static_cast<int>(chars)};
    }
    st.found = static_cast<int>(found - st.found_lines);

    // What the line open at the stretch's end holds, for the next stretch.
    if (m.nl != 0) {
      int from = 64 - __builtin_clzll(m.nl);
      uint64_t open = from == 64 ? 0 : ~bits_up_to(from - 1);
      st.line_start = b + from;
      st.open_dirty = (not_plain & open) != 0;
      st.open_other = (other & open) != 0;
      st.open_latin = (latin & open) != 0;
      st.open_upper = (m.upper & open) != 0;
      st.open_pairs = popcount(pairs & open);
      st.last_feed_before = from - 1;
    } else {
      st.open_dirty = st.open_dirty || not_plain != 0;
      st.open_other = st.open_other || other != 0;
      st.open_latin = st.open_latin || latin != 0;
      st.open_upper = st.open_upper || m.upper != 0;
      st.open_pairs += popcount(pairs);
      st.last_feed_before = -1;
    }
    st.lead_before = (m.lead >> 63) != 0;
    st.cr_before = (crlf >> 63) != 0;
    st.prev_nl = m.nl;
    if (scan.first.on) {
      // Whether the open line may begin with the first letter, once it
      // begins in this stretch (at its first byte after one passed over).
      if (m.nl != 0 || st.line_start == b)
        st.open_wanted = !excluded(scan.first, scan.letters, *st.line_start) || st.line_start >= b + 64;
    }
  }
  return true;
}

// The scan for the settings' letters: classifications with the last
// letter's masks and the upper-case masks only where they are wanted.
inline bool scan_for_settings(ScanState& st) {
  const Forms f = forms_of(*st.scan);
  if (f.last_on) return f.upper ? scan_stretches<true, true>(st) : scan_stretches<true, false>(st);
  return f.upper ? scan_stretches<false, true>(st) : scan_stretches<false, false>(st);
}
// NOLINTEND(misc-definitions-in-headers)
