// Fast scans over a block of a word list: line feeds, and whether a line is
// made of plain letters only, 64 bytes at a time.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t SCAN_PAD = 64;  // readable bytes a block keeps after its data, all zero

// Which bytes count as plain letters: letters that are nothing else, not
// trimmed or skipped, and fold to themselves or, for A to Z, by a fixed step.
struct PlainLetters {
  bool lower = false;            // a to z are plain and fold to themselves
  bool upper = false;            // A to Z are plain too
  unsigned char upper_step = 0;  // what folding adds to A to Z: 32 or 0
};

// A letter a line must begin or end with to be worth reading, in its forms
// as plain bytes. Lines that begin (or end) with another plain letter are
// passed over; any other byte there keeps the line.
struct LetterForms {
  bool on = false;
  unsigned char forms[2] = {0, 0};  // the bytes that fold to the letter
};

// The letter counts a word must have, as bounds on the length in bytes of
// a line of plain letters: shorter lines are passed over, and so are longer
// ones when nothing but plain letters surround them.
struct LengthWindow {
  int min_len = 1;
  int max_len = 100;
};

// What a scan looks for.
struct ScanSettings {
  PlainLetters letters;
  LetterForms first, last;
  LengthWindow window;
};

// What one 64-byte stretch of a block holds, as bit masks (bit i: the byte
// at base + i).
struct LineCursor {
  const unsigned char* base = nullptr;  // start of the stretch; null: none yet
  uint64_t newlines = 0;                // line feeds
  uint64_t other = 0;                   // bytes that are not plain letters; a carriage
                                        // return just before a line feed is not counted
  uint64_t upper = 0;                   // A to Z, when they are plain
  uint64_t starts = 0;                  // lines beginning here with a wanted first byte
  uint64_t ends = 0;                    // line feeds that may end a line worth reading:
                                        // after a wanted last byte, in the length window
  bool ends_line = false;               // the stretch's last byte is a line feed
  uint64_t all_newlines = 0;            // the stretch's line feeds, none cleared
  uint64_t all_other = 0;               // its bytes that are not plain letters, none cleared
};

// Fills the cursor with the stretch at `base`: the one after the cursor's
// when `follows` is set, else one that begins a line.
void load_stretch(LineCursor& cursor, const ScanSettings& scan, const unsigned char* base, bool follows);

// The starts mask alone of the stretch at `base`, with its line feeds in
// `newlines`: a quicker look for lines worth reading.
uint64_t skim_stretch(const ScanSettings& scan, const unsigned char* base, bool line_at_base, uint64_t& newlines);

// Keeps only the `keep` bits of the cursor's masks (those of lines not read yet).
inline void keep_bits(LineCursor& cursor, uint64_t keep) {
  cursor.newlines &= keep;
  cursor.other &= keep;
  cursor.upper &= keep;
  cursor.starts &= keep;
  cursor.ends &= keep;
}

// Clears the bits of the cursor's masks below `from`.
inline void drop_below(LineCursor& cursor, const unsigned char* from) {
  keep_bits(cursor, ~uint64_t{0} << (from - cursor.base));
}

// Clears the bits of the cursor's masks up to and including bit i.
inline void drop_through(LineCursor& cursor, int i) { keep_bits(cursor, i == 63 ? 0 : ~uint64_t{0} << (i + 1)); }

// Where the line after the last line feed of `newlines` (not 0) begins, in
// the stretch at `base`.
inline const unsigned char* after_last_feed(const unsigned char* base, uint64_t newlines) {
  return base + 64 - __builtin_clzll(newlines);
}
