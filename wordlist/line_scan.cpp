#include "line_scan.h"

void LineScanner::start(const ScanSettings& scan, const unsigned char* begin, const unsigned char* limit) {
  wordgames::Writer* sink = state_.sink;
  state_ = ScanState{};
  state_.sink = sink;
  state_.scan = &scan;
  state_.base = begin;
  state_.limit = limit;
  state_.resume = begin;
  state_.line_start = begin;
  state_.last_feed_before = 63;  // `begin` begins a line
  state_.prev_nl = uint64_t{1} << 63;
#if defined(__x86_64__) || defined(__i386__)
  scan_stretches_ =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") ? scan_stretches_avx2 : scan_stretches_sse2;
#else
  scan_stretches_ = scan_stretches_bytes;
#endif
}
