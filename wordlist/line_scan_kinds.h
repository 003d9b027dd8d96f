// The kinds of the bytes of a stretch as bit masks, shared by the scans
// for each kind of processor (line_scan_sse2.cpp, line_scan_avx2.cpp,
// line_scan_bytes.cpp). Included inside each one's own namespace, so that
// every one compiles its own copy with its own instructions.
// NOLINTBEGIN(misc-definitions-in-headers)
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

// The constant bytes a classification compares with.
struct Forms {
  unsigned char fold;   // 0x20 when A to Z are plain, so that one range test finds both cases
  unsigned char first;  // the first letter's form with 0x20 set
  unsigned char last;   // the last letter's form with 0x20 set
  bool lower;           // a to z are plain at all
  bool last_on;         // the last letter is wanted
  bool upper;           // A to Z are plain
};

inline Forms forms_of(const ScanSettings& scan) {
  return Forms{static_cast<unsigned char>(scan.letters.upper ? 0x20 : 0),
               static_cast<unsigned char>(scan.first.forms[0] | 0x20),
               static_cast<unsigned char>(scan.last.forms[0] | 0x20),
               scan.letters.lower,
               scan.last.on,
               scan.letters.upper};
}

inline bool is_follow(unsigned char b) { return b >= 0x80 && b <= 0xBF && b != 0x97 && b != 0xB7; }

// The skim of a stretch: its line feeds, and the bytes that may begin a
// word when the first letter is wanted: its forms, and every byte that is
// no plain letter.
struct Skim {
  uint64_t nl;
  uint64_t may_begin;
};

// NOLINTEND(misc-definitions-in-headers)
