// The progress line of a long search: on standard error when it is a
// terminal, after the search has run a second, redrawn at most four times
// a second, and wiped when the search ends or is interrupted. It tells what
// share of the first words has been tried and how many sets have been
// found; standard output is left as it is.
#pragma once
#include <cstddef>
#include <cstdint>

#include "writer.h"

namespace wordgames::trumo {

class Progress {
 public:
  using Clock = long long (*)();  // milliseconds, from any fixed time on
  static constexpr long long FIRST_AFTER_MS = 1000;
  static constexpr long long REDRAW_AFTER_MS = 250;

  // Draws on `fd` by `write`, timing by `clock` from now on.
  Progress(int fd, Writer::WriteFn write, Clock clock);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress();

  // A piece of work done: now and then the clock is looked at.
  void tick() {
    if (--countdown_ <= 0) look_at_clock();
  }
  // `tried` of the `of` first words have been tried.
  void first_words(int tried, int of) {
    tried_ = tried;
    of_ = of;
    tick();
  }
  void found_set() { found_sets(1); }
  void found_sets(int count) {
    sets_ += static_cast<uint64_t>(count);
    tick();
  }

  // Takes the line off the terminal, if it is there.
  void wipe();

  // From now on until the line is done with, `out` wipes the line before
  // it writes where the line stands: on standard error always, and on
  // standard output when it is the same terminal (output_on_terminal).
  void wipe_before(Writer& out);

 private:
  static constexpr int TICKS_A_LOOK = 4096;

  static void before_write(void* progress, int fd);
  void look_at_clock();
  void draw();

  int fd_;
  Writer::WriteFn write_;
  Writer* out_ = nullptr;
  Clock clock_;
  long long start_;
  long long drawn_at_ = 0;
  int countdown_ = TICKS_A_LOOK;
  int shown_ = 0;  // columns of the line on the terminal; 0: none
  int tried_ = 0;
  int of_ = 0;
  uint64_t sets_ = 0;

 public:
  bool output_on_terminal = false;  // standard output shares the terminal
};

// The system's steady clock, in milliseconds.
long long steady_milliseconds();

}  // namespace wordgames::trumo
