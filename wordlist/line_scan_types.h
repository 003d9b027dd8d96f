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

// What a line holds, as stage one's masks tell it: bytes of no letter the
// scan counts, bytes above 127, A to Z, a carriage return before its line
// feed; it began 64 bytes or more before its line feed (long).
// (Not bytes: a store of a byte may change anything, for all the compiler
// knows.)
constexpr std::uint16_t HOLDS_OTHER = 1, HOLDS_WIDE = 2, HOLDS_UPPER = 4, HOLDS_CR = 8, HOLDS_LONG = 16;

// A line the scan found: [start, end()), end() at its line feed. Stage one
// marks the lines worth a decision; stage two leaves those worth reading.
struct Line {
  const unsigned char* start;
  std::uint32_t length;  // its bytes up to its line feed
  // Its characters, a carriage return before its line feed aside: known
  // for lines of letters alone that are not long.
  std::int16_t chars;
  std::uint16_t holds;  // HOLDS_ bits
};

// The forms of a letter beyond ASCII as the masks find them: the last byte
// of each and its length, each pair once.
struct FormBytes {
  int count = 0;
  unsigned lengths = 0;  // bit n: some form has n bytes
  unsigned char last[WideForms::MOST] = {};
  unsigned char length[WideForms::MOST] = {};
};

// What the kernels of stage one look for, made from the settings once for
// a reader: the bytes of the letters asked for as the masks compare them.
struct MarkRequest {
  bool lower = false;            // a to z are plain letters
  unsigned char fold = 0;        // 0x20 when A to Z are plain too: one range test finds both cases
  bool capitals = false;         // the lines that hold A to Z are told
  unsigned char first_form = 0;  // a plain first letter asked for, with 0x20 set; 0: none
  unsigned char last_form = 0;   // the same for the last letter
  // The letters beyond ASCII asked for, by the last bytes of their forms,
  // which tell most sequences of a script apart: the first letter, the
  // last, the one before the last.
  FormBytes first_wide, last_wide, before_last;
  // Bit b of these maps: the byte b may be the second byte of a form of the
  // first letter (its only byte, for a form of one), the last of one of the
  // last letter; a line whose byte there is none has no such form.
  std::uint64_t first_keys[4] = {}, last_keys[4] = {};
  // Their forms themselves.
  const WideForms* first_forms = nullptr;
  const WideForms* last_forms = nullptr;
  const WideForms* before_forms = nullptr;
  LengthWindow window;
  // The window as the masks test it: its one length (1 to 61), or else
  // (0: none) fewer letters than `shortest` and more than `longest` - 1
  // rule a line out.
  int one_length = 0, shortest = 0, longest = 0;
  bool cr_trimmed = true;
  int wide_letters = 0;  // the letter set of utf8_letters.h
};

// What stage one carries from a stretch to the next: the sequences that
// run on into it and what the line open there holds. The one place the
// open line is kept.
struct Carry {
  const unsigned char* open_start = nullptr;  // where the open line begins
  // The line feeds of the stretch before; bit 63 alone: a line begins at
  // the next stretch.
  uint64_t prev_nl = uint64_t{1} << 63;
  uint64_t due = 0;        // continuation bytes that sequences begun before call for, at bits 0 and 1
  int open_follows = 0;    // the open line's continuation bytes: bytes that are no characters
  bool cr_before = false;  // the byte before is a carriage return before a line feed
  // The open line holds bytes of no letter the scan counts, bytes above
  // 127, A to Z; it may begin with the first letter asked for.
  bool other = false, wide = false, upper = false, begins = false;
  // What the open line holds, its continuation bytes and `due` are not
  // known: the stretches from where it begins are looked at again when
  // they count.
  bool lazy = false;
};

// A kernel of stage one: marks the stretches from p on until the limit, or
// until fewer than SCAN_STRETCH of the `room` lines at `lines` are left
// (a stretch ends at most that many), writing the lines worth a decision
// there; returns where it stopped and sets `count`. The last stretch may
// hold less than 64 bytes of whole lines; SCAN_PAD bytes after the limit
// are readable.
using MarkKernel = const unsigned char* (*)(const MarkRequest& request, const unsigned char* p,
                                            const unsigned char* limit, Carry& carry, Line* lines, int room,
                                            int& count);

// Where a scan stands: the stretch it marks next, and the lines marked and
// not decided yet.
struct ScanState {
  const ScanSettings* scan = nullptr;
  MarkKernel kernel = nullptr;
  MarkRequest request;
  const unsigned char* base = nullptr;  // the next stretch to mark
  const unsigned char* limit = nullptr;
  Carry carry;

  // What stage two decides a line by.
  struct Decider {
    // The window: counts from `fewest` (at least 1) to `fewest` + `range`.
    std::ptrdiff_t fewest = 1;
    std::size_t range = 0;
    const ScanState* letters = nullptr;  // where a first or last letter is asked for: this state
  } decider;

  // The lines of a batch of stretches worth a decision, as many as fit the
  // first level of cache with the stretches they lie in.
  static constexpr int LINES_ROOM = 256;
  Line lines[LINES_ROOM];
  int marked = 0;   // lines marked
  int decided = 0;  // lines of them decided

  // Copy mode, when copy_to is set: the lines of letters alone whose count
  // of characters lies in the window are not found but written out, each
  // followed by a line feed, in the order of the list among the lines
  // found (copied_before). A carriage return before a line feed that is no
  // character is left out. Writes may reach COPY_SLACK bytes past the last.
  static constexpr std::size_t COPY_SLACK = 32;
  static constexpr std::size_t COPY_ROOM = 512;  // room a line's word may take, slack included
  unsigned char* copy_to = nullptr;
  std::size_t copy_room = 0;                     // bytes at copy_to, at least COPY_ROOM
  std::uint32_t copied_before[LINES_ROOM] = {};  // the bytes copied out before each line found
};
static_assert(ScanState::LINES_ROOM > 2 * SCAN_STRETCH, "room for the lines of more than one stretch");

// The stage one of one kind of processor: its name, the processor features
// it needs (exactly those its file is compiled for, by their names in the
// compiler's feature tests, separated by spaces), and its kernel.
struct ScanImplementation {
  const char* name;
  const char* features;
  MarkKernel mark;
};

}  // namespace wordgames::wordlist
