// The scan of a block of a word list for the lines worth reading, 64 bytes
// at a time: the bytes' kinds as bit masks, and from them, for every line,
// whether it can hold a word the reader is asked for. One scan for each
// kind of processor (wordlist/scan/), chosen once per process.
#pragma once
#include <cassert>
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

// Finds, in a run of whole lines (each ended by a line feed, SCAN_PAD
// readable bytes after the last), the lines worth reading: every line that
// holds anything but letters the scan counts, and the other lines whose
// count of characters, first and last letter can pass the settings.
class LineScanner {
 public:
  explicit LineScanner(const ScanImplementation& scan = best_scan()) : scan_(scan.scan) {}
  // Starts on the lines of [begin, limit); `limit` is just after a line feed.
  void start(const ScanSettings& scan, const unsigned char* begin, const unsigned char* limit);
  // The next line worth reading; false when none is left.
  bool next(Line& line) {
    if (!fill()) return false;
    line = state_.found_lines[state_.taken++];
    state_.resume = line.end + 1;
    return true;
  }
  // The lines found and not taken yet, in order, at least one; empty when
  // none is left. The caller takes them with take().
  std::span<const Line> lines() {
    if (!fill()) return {};
    return {state_.found_lines + state_.taken, static_cast<std::size_t>(state_.found - state_.taken)};
  }
  // Takes the first n of lines().
  void take(std::size_t n) {
    state_.taken += static_cast<int>(n);
    state_.resume = state_.found_lines[state_.taken - 1].end + 1;
  }
  // Where the lines not looked at yet begin: after the last line returned.
  const unsigned char* position() const { return state_.resume; }

  // Copy mode from here on, into the `room` bytes at `to` (see ScanState);
  // null ends it.
  void copy_to(unsigned char* to, std::size_t room) {
    state_.copy_to = to;
    state_.copy_room = room;
  }
  // In copy mode: what the next stretches hold, the lines found in order,
  // each of them after the first `copied` bytes copied out, and the count of
  // those bytes. The lines are taken at once.
  struct Batch {
    std::span<const Line> lines;
    std::size_t copied;
  };
  // The next batch, of some lines or copied bytes; false when none is left.
  bool batch(Batch& batch) {
    if (!scan_(state_)) return false;
    batch.lines = {state_.found_lines, static_cast<std::size_t>(state_.found)};
    batch.copied = state_.copied;
    state_.taken = state_.found;
    state_.resume = state_.line_start;
    return true;
  }

 private:
  bool fill() {
    while (state_.taken == state_.found) {
      if (!scan_(state_)) return false;
      // A scan stops while room is left for the lines of one more stretch.
      assert(state_.found <= ScanState::FOUND_ROOM);
    }
    return true;
  }
  ScanState state_;
  bool (*scan_)(ScanState&);
};

}  // namespace wordgames::wordlist
