#include "line_scan.h"

void LineScanner::start(const ScanSettings& scan, const unsigned char* begin, const unsigned char* limit,
                        ScanLoop loop) {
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
  scan_stretches_ = scan_stretches_bytes;
#if defined(__x86_64__) || defined(__i386__)
  bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
  if (loop == ScanLoop::best) loop = avx2 ? ScanLoop::avx2 : ScanLoop::sse2;
  if (loop == ScanLoop::avx2 && avx2) scan_stretches_ = scan_stretches_avx2;
  if (loop == ScanLoop::sse2) scan_stretches_ = scan_stretches_sse2;
#else
  (void)loop;
#endif
}
