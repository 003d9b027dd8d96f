// The scan of a block of a word list for the lines worth reading, 64 bytes
// at a time: line feeds, plain letters and wanted first and last letters
// as bit masks, and from them the length window.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::size_t SCAN_PAD = 64;  // readable bytes a block keeps after its data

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

// A line the scan found worth reading: [start, end), `end` at its line feed.
struct Line {
  const unsigned char* start;
  const unsigned char* end;
  bool plain;  // plain letters only, a carriage return before the line feed aside
  bool upper;  // some of them are A to Z
};

// What one 64-byte stretch holds, as bit masks (bit i: the byte at base + i).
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

// Finds, in a run of whole lines (each ended by a line feed, SCAN_PAD
// readable bytes after the last), the lines worth reading: every line that
// holds anything but plain letters, and the lines of plain letters whose
// length, first and last letter can pass the settings.
class LineScanner {
 public:
  // Starts on the lines of [begin, limit); `limit` is just after a line feed.
  void start(const ScanSettings& scan, const unsigned char* begin, const unsigned char* limit);
  // The next line worth reading; false when none is left.
  bool next(Line& line);
  // Where the lines not looked at yet begin.
  const unsigned char* position() const { return start_; }

 private:
  bool next_by_ends(Line& line);
  bool next_line_end(Line& line);
  bool skim_to_first(const unsigned char*& line_start);

  const ScanSettings* scan_ = nullptr;
  const unsigned char* start_ = nullptr;  // the next line's beginning
  const unsigned char* limit_ = nullptr;
  LineCursor cur_;
};
