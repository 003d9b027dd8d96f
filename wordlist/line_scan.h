// The scan of a block of a word list for the lines worth reading, in two
// stages: per kind of processor, kernels that turn 64 bytes at a time into
// bit masks and mark the lines worth a decision (wordlist/scan/); compiled
// once, the decision for each of those lines. The kernels are chosen once
// per process.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include "line_scan_types.h"

namespace wordgames::wordlist {

// Every scan this build holds, the best first.
std::span<const ScanImplementation* const> scan_implementations();
// Whether the processor has every feature the scan needs.
bool scan_supported(const ScanImplementation& scan);
// The best scan the processor has, chosen at its first call.
const ScanImplementation& best_scan();
// The scan of that name, or null.
const ScanImplementation* find_scan(std::string_view name);
// The scan a reader uses where its hints name none: best_scan(), or the
// one picked for the runs that follow by a fuzzer that runs whole programs
// with each scan the processor has (null: best_scan() again).
const ScanImplementation& default_scan();
void pick_default_scan(const ScanImplementation* scan);

// Where a line ends: at its line feed.
inline const unsigned char* line_end(const Line& line) { return line.start + line.length; }
inline LineKind line_kind(const Line& line) {
  return (line.holds & HOLDS_OTHER) != 0  ? LineKind::other
         : (line.holds & HOLDS_WIDE) != 0 ? LineKind::letters
                                          : LineKind::plain;
}
// Whether some of its plain letters may be A to Z.
inline bool line_upper(const Line& line) { return (line.holds & HOLDS_UPPER) != 0; }

// Starts `state` on the lines of [begin, limit) with the settings and a
// kernel of stage one; `limit` is just after a line feed.
void start_scan(ScanState& state, const ScanSettings& scan, MarkKernel kernel, const unsigned char* begin,
                const unsigned char* limit);
// Stage one: marks the next stretches' lines worth a decision, at
// state.lines; false at the limit.
bool mark_lines(ScanState& state);

// What stage two makes of a line stage one marked.
enum class Decision {
  pass,   // not worth reading
  found,  // for the reader: its rules decide it, when it holds anything but letters the scan counts
  word,   // a word of letters alone, its count in the window
};

// Counts a long line's characters again; one too long becomes a line for
// the rules. Whether the line is one of letters still.
bool count_long_line(Line& line);
// Whether the letters asked for rule out a line of letters.
bool ruled_out(const ScanState& state, const Line& line);

// Stage two: the decision for a line.
inline Decision decide(const ScanState::Decider& d, Line& line) {
  if ((line.holds & (HOLDS_OTHER | HOLDS_LONG)) != 0 && ((line.holds & HOLDS_OTHER) != 0 || !count_long_line(line)))
    return Decision::found;
  // The count is the word's count: lines out of the window pass, and an
  // empty line holds no word.
  if (static_cast<std::size_t>(line.chars - d.fewest) > d.range) return Decision::pass;
  return d.letters != nullptr && ruled_out(*d.letters, line) ? Decision::pass : Decision::word;
}

// Finds, in a run of whole lines (each ended by a line feed, SCAN_PAD
// readable bytes after the last), the lines worth reading: every line that
// holds anything but letters the scan counts, and the other lines whose
// count of characters, first and last letter can pass the settings.
class LineScanner {
 public:
  explicit LineScanner(const ScanImplementation& scan = best_scan()) : mark_(scan.mark) {}
  // Starts on the lines of [begin, limit); `limit` is just after a line feed.
  void start(const ScanSettings& scan, const unsigned char* begin, const unsigned char* limit);
  // The next line worth reading; false when none is left.
  bool next(Line& line) {
    for (;;) {
      while (state_.decided < state_.marked) {
        line = state_.lines[state_.decided++];
        if (decide(state_.decider, line) != Decision::pass) return true;
      }
      if (!mark_lines(state_)) return false;
    }
  }

  // Copy mode from here on, into the `room` bytes at `to` (see ScanState);
  // null ends it.
  void copy_to(unsigned char* to, std::size_t room) {
    state_.copy_to = to;
    state_.copy_room = room;
    state_.request.capitals = to == nullptr && state_.scan != nullptr && state_.scan->letters.upper;
  }
  // In copy mode: what the next stretches hold, the lines found in order,
  // each of them after the first `copied_before` bytes copied out, and the
  // count of those bytes. The lines are taken at once.
  struct Batch {
    std::span<const Line> lines;
    std::span<const std::uint32_t> copied_before;
    std::size_t copied;
  };
  // The next batch, of some lines or copied bytes; false when none is left.
  bool batch(Batch& batch);

 private:
  ScanState state_;
  MarkKernel mark_;
};

}  // namespace wordgames::wordlist
