#include "progress.h"

#include <chrono>
#include <string>

#include "platform/platform.h"

namespace wordgames::trumo {

long long steady_milliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

Progress::Progress(int fd, Writer::WriteFn write, Clock clock)
    : fd_(fd), write_(write), clock_(clock), start_(clock()) {}

void Progress::look_at_clock() {
  countdown_ = TICKS_A_LOOK;
  long long now = clock_();
  if (now - start_ < FIRST_AFTER_MS || (shown_ != 0 && now - drawn_at_ < REDRAW_AFTER_MS)) return;
  drawn_at_ = now;
  draw();
}

// Writes as well as it can: a terminal that takes no more loses the line,
// never the search.
static void write_quietly(Writer::WriteFn write, int fd, const char* data, size_t length) {
  while (length > 0) {
    std::ptrdiff_t n = write(fd, data, length);
    if (n <= 0) return;
    data += n;
    length -= static_cast<size_t>(n);
  }
}

void Progress::draw() {
  int share = of_ > 0 ? static_cast<int>(100LL * tried_ / of_) : 0;
  std::string line("\rtrumo: ");
  line.append(std::to_string(share)).append("% of the first words, ").append(std::to_string(sets_)).append(" sets");
  // The share and the count only grow, and so does the line. An interrupt
  // wipes it from before it is written: one that comes while it is being
  // written finds the handler in place.
  int columns = static_cast<int>(line.size()) - 1;
  if (columns > shown_) {
    shown_ = columns;
    wipe_line_on_interrupt(fd_, shown_);
  }
  write_quietly(write_, fd_, line.data(), line.size());
}

void Progress::wipe() {
  if (shown_ == 0) return;
  std::string line(static_cast<size_t>(shown_) + 2, ' ');
  line.front() = '\r';
  line.back() = '\r';
  write_quietly(write_, fd_, line.data(), line.size());
  shown_ = 0;
  wipe_line_on_interrupt(fd_, 0);
}

Progress::~Progress() {
  if (out_ != nullptr) out_->before_writing(nullptr, nullptr);
  wipe();
}

void Progress::wipe_before(Writer& out) {
  out_ = &out;
  out.before_writing(before_write, this);
}

void Progress::before_write(void* progress, int fd) {
  auto* p = static_cast<Progress*>(progress);
  if (fd == p->fd_ || p->output_on_terminal) p->wipe();
}

}  // namespace wordgames::trumo
