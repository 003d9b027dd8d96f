// The scan of a block of a word list for the lines worth reading, 64 bytes
// at a time: the bytes' kinds as bit masks, and from them, for every line,
// whether it can hold a word the reader is asked for.
#pragma once
#include <cstddef>
#include <cstdint>

#include "writer.h"

constexpr std::size_t SCAN_PAD = 64;  // readable bytes a block keeps after its data
constexpr int MAX_LINE_CHARS = 98;    // characters kept from one line, before trimming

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

// Where a scan stands: the stretch it reads next, what the line open there
// holds, and the lines found in the last stretch, not all taken yet.
struct ScanState {
  const ScanSettings* scan = nullptr;
  const unsigned char* base = nullptr;  // the next stretch to scan
  const unsigned char* limit = nullptr;
  const unsigned char* resume = nullptr;  // after the last line taken

  // The line open at base, begun in a stretch before it.
  const unsigned char* line_start = nullptr;
  bool open_dirty = false;  // it holds bytes that are no plain letters
  bool open_other = false;  // it holds bytes of no two-byte letter either
  bool open_latin = false;  // it holds bytes of two-byte letters
  bool open_upper = false;
  bool open_wanted = true;    // it may begin with the first letter wanted
  int open_pairs = 0;         // two-byte letters in it
  bool lead_before = false;   // the byte before base may begin a two-byte letter
  bool cr_before = false;     // the byte before base is a carriage return before a line feed
  int last_feed_before = 63;  // where the stretch before base has its last line feed; -1: none
  uint64_t prev_nl = 0;       // the line feeds of the stretch before base

  static constexpr int FOUND_ROOM = 256;
  Line found_lines[FOUND_ROOM];  // the lines of the last stretches worth reading
  // Where the words of plain lines go at once, when no line waits before
  // them; null: every line waits in found_lines.
  wordgames::Writer* sink = nullptr;
  int found = 0;
  int taken = 0;
};

// Scans stretches from state.base until one holds lines worth reading;
// false at the limit. One of these per kind of processor.
bool scan_stretches_sse2(ScanState& state);
bool scan_stretches_avx2(ScanState& state);
bool scan_stretches_bytes(ScanState& state);

// Which loop scans the stretches: the best the processor has, or a given
// one (the vector loops only where the processor has their instructions).
enum class ScanLoop { best, avx2, sse2, bytes };

// Finds, in a run of whole lines (each ended by a line feed, SCAN_PAD
// readable bytes after the last), the lines worth reading: every line that
// holds anything but plain letters and two-byte letters, and the other
// lines whose count of characters, first and last letter can pass the
// settings.
class LineScanner {
 public:
  // Starts on the lines of [begin, limit); `limit` is just after a line feed.
  void start(const ScanSettings& scan, const unsigned char* begin, const unsigned char* limit,
             ScanLoop loop = ScanLoop::best);
  // The next line worth reading; false when none is left.
  bool next(Line& line) {
    while (state_.taken == state_.found)
      if (!scan_stretches_(state_)) return false;
    line = state_.found_lines[state_.taken++];
    state_.resume = line.end + 1;
    return true;
  }
  // Where the lines not looked at yet begin: after the last line returned.
  const unsigned char* position() const { return state_.resume; }
  // Writes the words of plain lines to `out` (a line feed after each) as
  // they are found, from now on; next() gives the other lines in between.
  void send_plain_words_to(wordgames::Writer* out) { state_.sink = out; }

 private:
  ScanState state_;
  bool (*scan_stretches_)(ScanState&) = scan_stretches_bytes;
};
