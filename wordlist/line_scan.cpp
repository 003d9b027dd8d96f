#include "line_scan.h"

#include <cassert>

#include "processor.h"
#include "scan_list.h"  // made by the build: the scans it compiles, the best first

namespace wordgames::wordlist {

std::span<const ScanImplementation* const> scan_implementations() { return SCAN_LIST; }

bool scan_supported(const ScanImplementation& scan) {
  std::string_view features = scan.features;
  while (!features.empty()) {
    std::size_t space = features.find(' ');
    std::string_view feature = features.substr(0, space);
    if (!feature.empty() && !processor_has(feature)) return false;
    if (space == std::string_view::npos) break;
    features.remove_prefix(space + 1);
  }
  return true;
}

const ScanImplementation& best_scan() {
  static const ScanImplementation& best = []() -> const ScanImplementation& {
    for (const ScanImplementation* scan : SCAN_LIST)
      if (scan_supported(*scan)) return *scan;
    return *SCAN_LIST[std::size(SCAN_LIST) - 1];  // the portable scan needs no feature
  }();
  return best;
}

const ScanImplementation* find_scan(std::string_view name) {
  for (const ScanImplementation* scan : SCAN_LIST)
    if (name == scan->name) return scan;
  return nullptr;
}

namespace {

const ScanImplementation* picked_scan = nullptr;

}  // namespace

const ScanImplementation& default_scan() { return picked_scan != nullptr ? *picked_scan : best_scan(); }

void pick_default_scan(const ScanImplementation* scan) { picked_scan = scan; }

void LineScanner::start(const ScanSettings& scan, const unsigned char* begin, const unsigned char* limit) {
  // Every stretch is read whole, and the byte after it too: the lines end
  // at `limit`, the padding after it.
  assert(begin == limit || (begin < limit && limit[-1] == '\n'));
  state_.scan = &scan;
  state_.base = begin;
  state_.limit = limit;
  state_.resume = begin;
  state_.line_start = begin;
  state_.open_other = state_.open_wide = state_.open_upper = false;
  state_.open_wanted = true;
  state_.open_follows = 0;
  state_.follows_due = 0;
  state_.cr_before = false;
  state_.last_feed_before = 63;  // `begin` begins a line
  state_.prev_nl = uint64_t{1} << 63;
  state_.found = state_.taken = 0;
}

}  // namespace wordgames::wordlist
