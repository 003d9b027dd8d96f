// What the scan of a block takes and gives: its settings, the lines it
// found, where it stands. Types and constants only, no code: the scans for
// each kind of processor include this header in files compiled with extra
// instruction sets, which must take no code from outside their namespaces.
#pragma once
#include <cstddef>
#include <cstdint>

#include "text_limits.h"
#include "word_request.h"

namespace wordgames::wordlist {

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

// A letter beyond ASCII a line of letters must begin or end with to be
// worth reading, as the UTF-8 sequences of every character that folds to
// it: `count` of them (none: no such letter), each the little-endian value
// of its bytes under a mask of its length.
struct WideForms {
  static constexpr int MOST = 8;
  int count = 0;
  std::uint32_t bytes[MOST] = {};
  std::uint32_t mask[MOST] = {};
  unsigned char length[MOST] = {};
};

// What a scan looks for.
struct ScanSettings {
  PlainLetters letters;
  LetterForms first, last;
  WideForms first_wide, last_wide;
  // Where the last letter is beyond ASCII: the forms of the letter before
  // it, beyond ASCII too, that lines must end with as well; none when no
  // such letter is asked for.
  WideForms before_last;
  LengthWindow window;
  // Which letters beyond ASCII a line may hold and still be counted by the
  // scan: 0 letters and marks, 1 letters alone (marks are no letters when
  // accents are ignored); the sets of utf8_letters.h.
  int wide_letters = 0;
  // A carriage return before a line feed is no character of the line: the
  // tables skip and trim it.
  bool cr_trimmed = true;
};

// What a line the scan found is made of.
enum class LineKind : unsigned char {
  plain,    // plain letters only (a carriage return before the line feed aside)
  letters,  // plain letters and well-formed sequences of letters beyond ASCII
  other,    // anything else: the reader's rules decide
};

// A line the scan found worth reading: [start, end), `end` at its line feed.
struct Line {
  const unsigned char* start;
  const unsigned char* end;
  LineKind kind;
  bool upper;            // some of its plain letters may be A to Z
  int chars;             // plain and letters lines: its characters, a carriage return at its end aside
  std::uint32_t copied;  // in copy mode: the bytes copied out before it
};

// Where a scan stands: the stretch it reads next, what the line open there
// holds, and the lines found in the last stretches, not all taken yet.
struct ScanState {
  const ScanSettings* scan = nullptr;
  const unsigned char* base = nullptr;  // the next stretch to scan
  const unsigned char* limit = nullptr;
  const unsigned char* resume = nullptr;  // after the last line taken

  // The line open at base, begun in a stretch before it.
  const unsigned char* line_start = nullptr;
  bool open_other = false;    // it holds bytes of no letter the scan counts
  bool open_wide = false;     // it holds letters beyond ASCII
  bool open_upper = false;    // it may hold A to Z
  bool open_wanted = true;    // it may begin with the first letter wanted
  int open_follows = 0;       // continuation bytes in it: bytes that are no characters
  uint64_t follows_due = 0;   // continuation bytes that sequences begun before base call for, at bits 0 and 1
  bool cr_before = false;     // the byte before base is a carriage return before a line feed
  int last_feed_before = 63;  // where the stretch before base has its last line feed; -1: none
  uint64_t prev_nl = 0;       // the line feeds of the stretch before base

  // A stretch ends at most SCAN_STRETCH lines, one a byte: a scan goes on
  // to the next stretch only while room for that many is left.
  static constexpr int FOUND_ROOM = 256;
  Line found_lines[FOUND_ROOM];  // the lines of the last stretches worth reading
  int found = 0;
  int taken = 0;

  // Copy mode, when copy_to is set: the lines of letters alone whose count
  // of characters lies in the window are not found but written out, each
  // followed by a line feed, in the order of the list among the lines
  // found (Line::copied). A carriage return before a line feed that is no
  // character is left out. Writes may reach COPY_SLACK bytes past the last.
  static constexpr std::size_t COPY_SLACK = 32;
  static constexpr std::size_t COPY_ROOM = 512;  // room a stretch's lines may take, slack included
  unsigned char* copy_to = nullptr;
  std::size_t copy_room = 0;  // bytes at copy_to, at least COPY_ROOM
  std::size_t copied = 0;     // bytes written there by the last scan
};
static_assert(ScanState::FOUND_ROOM > 2 * SCAN_STRETCH, "room for the lines of more than one stretch");

// A scan of stretches for one kind of processor: its name, the processor
// features it needs (exactly those its file is compiled for, by their names
// in the compiler's feature tests, separated by spaces), and the scan.
// `scan` scans stretches from state.base until some hold lines worth
// reading (or, in copy mode, lines copied), as many as leave room for
// another stretch's; false at the limit.
struct ScanImplementation {
  const char* name;
  const char* features;
  bool (*scan)(ScanState& state);
};

}  // namespace wordgames::wordlist
