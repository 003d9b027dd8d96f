// What both stages of the scan reckon with: the stretch, bits of its
// masks, letters at a byte. Included inside a namespace: the kernels'
// (each processor's) and the walk's, so that a file compiled with extra
// instruction sets takes no code from outside its own.
// NOLINTBEGIN(misc-definitions-in-headers)

constexpr int STRETCH = SCAN_STRETCH;  // the bytes of a stretch, one a bit of its masks
constexpr int LAST_BIT = STRETCH - 1;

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

// Bit n set where the line that the line feed n of `nl` ends holds a bit
// of `x` (the line feed's own included); `open`, in: whether the line open
// before the stretch holds one, out: whether the line open after it does.
// Adding x to the bits between line feeds carries each line's bits to the
// line feed that ends it.
inline uint64_t lines_holding(uint64_t x, uint64_t nl, bool& open) {
  const uint64_t between = ~nl;
  uint64_t sum;
  const bool past = __builtin_add_overflow(between, x & between, &sum);
  const bool open_past = __builtin_add_overflow(sum, uint64_t{open}, &sum);
  open = past || open_past;
  return (sum | x) & nl;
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
// letter, or a sequence of two or three bytes the maps of the letter set
// call a letter.
inline bool counted_letter_at(const MarkRequest& r, const unsigned char* q) {
  const unsigned char lowered = static_cast<unsigned char>(q[0] | r.fold);
  if (q[0] < 0x80) return r.lower && lowered >= 'a' && lowered <= 'z';
  if (q[0] < 0xC0 || q[0] >= 0xF0 || (q[1] & 0xC0) != 0x80) return false;
  if (q[0] < 0xE0) return ((wordgames::utf8_letters::two_byte[r.wide_letters][q[0] & 0x1F] >> (q[1] & 0x3F)) & 1) != 0;
  if ((q[2] & 0xC0) != 0x80) return false;
  const uint64_t word = wordgames::utf8_letters::three_byte[r.wide_letters][(q[0] & 0x0F) << 6 | (q[1] & 0x3F)];
  return ((word >> (q[2] & 0x3F)) & 1) != 0;
}
// Whether a line that ends with the byte c may end as asked: with a form of
// the plain last letter asked for, or with anything but a plain letter.
inline bool may_end_with(const MarkRequest& r, unsigned char c) {
  const auto folded = static_cast<unsigned char>(c | r.fold);
  return folded == r.last_form || folded < 'a' || folded > 'z' || !r.lower;
}

// Where the bytes of [start, end) end with one of the forms, or null; 3
// bytes after `end` are readable.
inline const unsigned char* ends_with(const WideForms& forms, const unsigned char* start, const unsigned char* end) {
  for (int k = 0; k < forms.count; ++k) {
    if (end - start < forms.length[k]) continue;
    std::uint32_t w;
    __builtin_memcpy(&w, end - forms.length[k], 4);
    if ((w & forms.mask[k]) == forms.bytes[k]) return end - forms.length[k];
  }
  return nullptr;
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

// Whether the line [start, end) (a carriage return before its line feed
// aside) cannot end as asked: it ends with a letter the scan counts that is
// no form of the last letter asked for beyond ASCII, or with one after a
// letter that is no form of the one before it asked for, or it is empty.
inline bool end_ruled_out(const MarkRequest& r, const unsigned char* start, const unsigned char* end) {
  if (end == start) return true;
  const unsigned char* last =
      (r.last_keys[end[-1] >> 6] >> (end[-1] & 63) & 1) != 0 ? ends_with(*r.last_forms, start, end) : nullptr;
  if (last == nullptr) {
    // Most lines end with a whole sequence of two bytes.
    if (end - start >= 2 && (end[-2] & 0xE0) == 0xC0 && (end[-1] & 0xC0) == 0x80)
      return ((wordgames::utf8_letters::two_byte[r.wide_letters][end[-2] & 0x1F] >> (end[-1] & 0x3F)) & 1) != 0;
    const unsigned char* q = last_char(start, end);
    return q != nullptr && counted_letter_at(r, q);
  }
  if (r.before_forms->count == 0 || last == start) return false;
  const unsigned char* before = last_char(start, last);
  return before != nullptr && !begins_with(*r.before_forms, before) && counted_letter_at(r, before);
}
// NOLINTEND(misc-definitions-in-headers)
