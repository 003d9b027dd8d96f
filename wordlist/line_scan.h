// The scan of a block of a word list for the lines worth reading, 64 bytes
// at a time: the bytes' kinds as bit masks, and from them, for every line,
// whether it can hold a word the reader is asked for.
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

// The letter counts a word must have.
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

// What a line the scan found is made of.
enum class LineKind : unsigned char {
  plain,  // plain letters only (a carriage return before the line feed aside)
  latin,  // plain letters and two-byte sequences that begin with C3 to C5
  other,  // anything else: the reader's rules decide
};

// A line the scan found worth reading: [start, end), `end` at its line feed.
struct Line {
  const unsigned char* start;
  const unsigned char* end;
  LineKind kind;
  bool upper;  // some of its plain letters are A to Z
  int chars;   // plain and latin lines: its characters, a carriage return at its end aside
};

// Finds, in a run of whole lines (each ended by a line feed, SCAN_PAD
// readable bytes after the last), the lines worth reading: every line that
// holds anything but plain letters and two-byte letters, and the other
// lines whose count of characters, first and last letter can pass the
// settings.
namespace line_scan_detail {
struct Masks;
}

class LineScanner {
 public:
  // Starts on the lines of [begin, limit); `limit` is just after a line feed.
  void start(const ScanSettings& scan, const unsigned char* begin, const unsigned char* limit);
  // The next line worth reading; false when none is left.
  bool next(Line& line) {
    while (taken_ == found_)
      if (!scan_stretch()) return false;
    line = found_lines_[taken_++];
    resume_ = line.end + 1;
    return true;
  }
  // Where the lines not looked at yet begin: after the last line returned.
  const unsigned char* position() const { return resume_; }

 private:
  bool scan_stretch();
  void collect_plain(const unsigned char* b, const line_scan_detail::Masks& m, uint64_t crlf);

  const ScanSettings* scan_ = nullptr;
  const unsigned char* base_ = nullptr;  // the next stretch to scan
  const unsigned char* limit_ = nullptr;
  const unsigned char* resume_ = nullptr;
  bool wide_ = false;  // the processor classifies 32 bytes at once

  // The line open at base_, begun in a stretch before it.
  const unsigned char* line_start_ = nullptr;
  bool open_dirty_ = false;  // it holds bytes that are no plain letters
  bool open_other_ = false;  // it holds bytes of no two-byte letter either
  bool open_latin_ = false;  // it holds bytes of two-byte letters
  bool open_upper_ = false;
  bool open_wanted_ = true;    // it may begin with the first letter wanted
  int open_pairs_ = 0;         // two-byte letters in it
  bool lead_before_ = false;   // the byte before base_ may begin a two-byte letter
  bool cr_before_ = false;     // the byte before base_ is a carriage return before a line feed
  int last_feed_before_ = 63;  // where the stretch before base_ has its last line feed; -1: none

  Line found_lines_[64];  // the lines of the last stretch worth reading
  int found_ = 0;
  int taken_ = 0;
};
