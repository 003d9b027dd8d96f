// The progress line as it is drawn, redrawn and wiped, on a clock and a
// terminal of the test's own: what it writes and to which descriptor.
#include "progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "writer.h"

using namespace wordgames::trumo;

namespace {

long long now_ms = 0;
long long fake_clock() { return now_ms; }

std::vector<std::pair<int, std::string>> writes;  // descriptor and bytes, in turn
std::ptrdiff_t fake_write(int fd, const void* data, std::size_t length) {
  writes.emplace_back(fd, std::string(static_cast<const char*>(data), length));
  return static_cast<std::ptrdiff_t>(length);
}

constexpr int TERMINAL = 7;

// What was written to the descriptor, all of it.
std::string written_to(int fd) {
  std::string all;
  for (const auto& [to, bytes] : writes)
    if (to == fd) all += bytes;
  return all;
}

// Enough work for the progress line to look at the clock.
void work(Progress& p, int sets) {
  for (int i = 0; i < sets; ++i) p.found_set();
  for (int i = 0; i < 5000; ++i) p.tick();
}

std::string wiped(size_t columns) {
  std::string line(columns + 2, ' ');
  line.front() = line.back() = '\r';
  return line;
}

struct Fresh {
  Fresh() {
    now_ms = 1000000;
    writes.clear();
  }
};

// Nothing in the first second; then a line, at most four a second, which
// tells the share of the first words tried and the sets found, and is
// wiped when the search is done with it.
TEST(Progress, DrawnAfterASecondAtMostFourTimesASecond) {
  Fresh fresh;
  std::string first = "trumo: 25% of the first words, 3 sets";
  std::string second = "trumo: 50% of the first words, 10 sets";
  {
    Progress p(TERMINAL, fake_write, fake_clock);
    p.first_words(1, 4);
    work(p, 3);
    now_ms += 999;
    work(p, 0);
    EXPECT_EQ(written_to(TERMINAL), "");
    now_ms += 1;
    work(p, 0);
    EXPECT_EQ(written_to(TERMINAL), "\r" + first);
    now_ms += 249;
    p.first_words(2, 4);
    work(p, 7);
    EXPECT_EQ(written_to(TERMINAL), "\r" + first);
    now_ms += 1;
    work(p, 0);
    EXPECT_EQ(written_to(TERMINAL), "\r" + first + "\r" + second);
  }
  EXPECT_EQ(written_to(TERMINAL), "\r" + first + "\r" + second + wiped(second.size()));
  EXPECT_EQ(writes.size(), 3u);
}

// A search done within the second writes nothing.
TEST(Progress, NothingWithinTheFirstSecond) {
  Fresh fresh;
  {
    Progress p(TERMINAL, fake_write, fake_clock);
    work(p, 10);
    now_ms += 999;
    work(p, 10);
  }
  EXPECT_EQ(writes.size(), 0u);
}

// The terminal as a pipe, read back: what the progress line and the
// writer's messages put there, in order.
struct PipeTerminal {
  int ends[2];
  PipeTerminal() { EXPECT_EQ(pipe(ends), 0); }
  ~PipeTerminal() {
    close(ends[0]);
    close(ends[1]);
  }
  std::string read_all() {
    std::string all;
    char buffer[4096];
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<size_t>(n));
    return all;
  }
};

// With the line on the terminal, the writer wipes it before it writes a
// message on standard error, and before the results when standard output
// is the same terminal; where standard output goes elsewhere, the results
// leave the line alone.
TEST(Progress, TheWriterWipesTheLineFirst) {
  for (bool output_on_terminal : {false, true}) {
    Fresh fresh;
    PipeTerminal terminal;
    constexpr int OUTPUT = 999;  // no descriptor: the writer's output is fake_write's
    wordgames::Writer out(OUTPUT, terminal.ends[1], fake_write);
    Progress p(terminal.ends[1], wordgames::write_some, fake_clock);
    p.output_on_terminal = output_on_terminal;
    p.wipe_before(out);
    now_ms += 1000;
    work(p, 2);
    std::string line = "trumo: 0% of the first words, 2 sets";
    out.text("a b\n");
    out.flush();
    std::string expected = "\r" + line + (output_on_terminal ? wiped(line.size()) : "");
    EXPECT_EQ(terminal.read_all(), expected) << output_on_terminal;
    EXPECT_EQ(written_to(OUTPUT), "a b\n");
    now_ms += 1000;
    work(p, 0);
    out.message({"Error: out of memory.\n"}, wordgames::WindowsStream::error);
    EXPECT_EQ(terminal.read_all(), "\r" + line + wiped(line.size()) + "Error: out of memory.\n");
  }
}

}  // namespace
